"""Armatures and their clips. Bones are laid out straight up or straight down so that a pose
reads the same on every bone: X bends (on an upright bone + leans forward, on a hanging limb
+ swings it back), Z swings a hanging limb sideways (+ toward Blender's -X) and Y twists. A
bone's location is (sideways, up, forward).

Left and right are the game's: its +X is the model's right, so bones and nodes named "_R" or
"Right" sit on Blender's (and glTF's) +X side."""
import math

import bpy
from mathutils import Matrix, Vector

from . import kit


def armature(name, bones):
    """`bones`: (name, head, tail, parent or None, deform) tuples, parents listed first."""
    data = bpy.data.armatures.new(name)
    rig = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(rig)
    bpy.context.view_layer.objects.active = rig
    bpy.ops.object.mode_set(mode="EDIT")
    for bone_name, head, tail, parent, deform in bones:
        bone = data.edit_bones.new(bone_name)
        bone.head, bone.tail, bone.roll = head, tail, 0.0
        bone.use_deform = deform
        if parent:
            bone.parent = data.edit_bones[parent]
    bpy.ops.object.mode_set(mode="OBJECT")
    for pose_bone in rig.pose.bones:
        pose_bone.rotation_mode = "XYZ"
    return rig


def skin(obj, rig):
    """Binds a Part built with bone groups to the armature."""
    obj.parent = rig
    mod = obj.modifiers.new("Armature", "ARMATURE")
    mod.object = rig
    return obj


def attach(obj, rig, bone, world=None):
    """Parents a rigid node (a saddle, a muzzle point) to a bone, keeping its world placement."""
    bpy.context.view_layer.update()
    world = world if world is not None else obj.matrix_world.copy()
    obj.parent = rig
    obj.parent_type = "BONE"
    obj.parent_bone = bone
    bpy.context.view_layer.update()
    obj.matrix_world = world
    return obj


def _apply(rig, pose):
    for pose_bone in rig.pose.bones:
        rot = pose.get(pose_bone.name, (0, 0, 0))
        pose_bone.rotation_euler = [math.radians(a) for a in rot]
        pose_bone.location = pose.get(pose_bone.name + ".loc", (0, 0, 0))


def clip(rig, name, keys):
    """One named clip from (frame, pose) keys. A pose maps bone names to XYZ degrees and
    "Bone.loc" to a location; bones left out rest."""
    action = bpy.data.actions.new(name)
    action.use_fake_user = True
    rig.animation_data_create()
    rig.animation_data.action = action
    for frame, pose in keys:
        _apply(rig, pose)
        for pose_bone in rig.pose.bones:
            pose_bone.keyframe_insert("rotation_euler", frame=frame, group=pose_bone.name)
            pose_bone.keyframe_insert("location", frame=frame, group=pose_bone.name)
    for curve in action.fcurves:
        for point in curve.keyframe_points:
            point.interpolation = "LINEAR"
    return action


def cycle(rig, name, frames, pose_at, step=2):
    """A looping clip sampled from `pose_at(t)`, t running over [0, 1]; the last key repeats
    the first so the loop closes."""
    keys = [(f, pose_at(f / frames)) for f in range(0, frames, step)]
    keys.append((frames, pose_at(0.0)))
    return clip(rig, name, keys)


def finish(rig, first):
    """Leaves `first` as the pose shown at rest."""
    rig.animation_data.action = bpy.data.actions[first]
    bpy.context.scene.frame_set(0)


def wave(t, phase=0.0):
    return math.sin(2 * math.pi * (t - phase))
