"""Shared building blocks for the model scripts: a clean scene, flat-colour materials,
primitive parts merged into one mesh per moving node, and the glTF export.

glTF coordinates are the game's own: +X right, +Y up, +Z forward, in metres. Blender is Z-up
and its exporter maps Blender (x, y, z) to glTF (x, z, -y), so every model is built with its
front facing Blender's -Y, its right on +X, its feet on z = 0 and its centre on the Z axis;
`game()` turns a position in the game's frame (as the object templates give them) into
Blender's."""
import math
import os
import sys

import bmesh
import bpy
from mathutils import Euler, Matrix, Vector

from . import slim

FPS = 24


def game(x, y, z):
    return (x, -z, y)


def game_rotation(x, y, z):
    """A game rotation (Euler degrees applied Z, then X, then Y) as a Blender quaternion."""
    from mathutils import Quaternion
    r = math.radians
    return (Quaternion((0, 0, 1), r(y)) @ Quaternion((1, 0, 0), r(x))
            @ Quaternion((0, -1, 0), r(z)))


def joint(name, parent, pos, rot=(0, 0, 0)):
    """A node the game turns: placed at the game position `pos` in its parent, resting at the
    game rotation `rot` (both as the object templates give them)."""
    obj = node(name, parent, game(*pos))
    obj.rotation_mode = "QUATERNION"
    obj.rotation_quaternion = game_rotation(*rot)
    return obj


def out_path():
    """The .glb path given after `--` on Blender's command line."""
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if not argv:
        raise SystemExit("usage: blender -b --factory-startup -P SCRIPT -- OUT.glb")
    return os.path.abspath(argv[0])


def reset():
    for obj in list(bpy.data.objects):
        bpy.data.objects.remove(obj, do_unlink=True)
    for coll in (bpy.data.meshes, bpy.data.materials, bpy.data.armatures, bpy.data.actions,
                 bpy.data.cameras, bpy.data.lights):
        for block in list(coll):
            coll.remove(block)
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.frame_start = 0
    scene.frame_end = FPS


def material(name, rgb, emit=0.0, rough=0.85, metal=0.0, alpha=1.0):
    """A flat base-colour material, shared by name; `emit` > 0 makes it glow in its colour."""
    mat = bpy.data.materials.get(name)
    if mat:
        return mat
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*rgb, 1.0)
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = metal
    if emit > 0:
        bsdf.inputs["Emission"].default_value = (*rgb, 1.0)
        bsdf.inputs["Emission Strength"].default_value = emit
    if alpha < 1.0:
        bsdf.inputs["Alpha"].default_value = alpha
        mat.blend_method = "BLEND"
    mat.diffuse_color = (*rgb, alpha)
    return mat


def matrix(loc=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
    """Location in metres, rotation as XYZ Euler angles in degrees."""
    return Matrix.LocRotScale(Vector(loc), Euler([math.radians(a) for a in rot]), Vector(scale))


class Part:
    """Primitives gathered into one mesh: one scene node with one or more materials. With
    `group` names the vertices are bound to bones of the same name (rigid skinning)."""

    def __init__(self, name):
        self.name = name
        self.bm = bmesh.new()
        self.deform = self.bm.verts.layers.deform.verify()
        self.materials = []
        self.groups = []

    def _slot(self, mat):
        if mat not in self.materials:
            self.materials.append(mat)
        return self.materials.index(mat)

    def _finish(self, verts, mat, group):
        slot = self._slot(mat)
        for face in {f for v in verts for f in v.link_faces}:
            face.material_index = slot
        if group:
            if group not in self.groups:
                self.groups.append(group)
            gi = self.groups.index(group)
            for v in verts:
                v[self.deform][gi] = 1.0
        return self

    def box(self, mat, size, loc=(0, 0, 0), rot=(0, 0, 0), group=None, taper=None):
        """A box of `size` (x, y, z) centred on `loc`; `taper` (sx, sy) scales its top face."""
        out = bmesh.ops.create_cube(self.bm, size=1.0, matrix=matrix(scale=size))
        verts = out["verts"]
        if taper:
            for v in verts:
                if v.co.z > 0:
                    v.co.x *= taper[0]
                    v.co.y *= taper[1]
        bmesh.ops.transform(self.bm, matrix=matrix(loc, rot), verts=verts)
        return self._finish(verts, mat, group)

    def cylinder(self, mat, radius, depth, loc=(0, 0, 0), rot=(0, 0, 0), segments=8,
                 top=None, group=None):
        """A cylinder along the local Z axis centred on `loc`; `top` gives a cone's top radius."""
        out = bmesh.ops.create_cone(self.bm, cap_ends=True, cap_tris=False, segments=segments,
                                    radius1=radius, radius2=radius if top is None else top,
                                    depth=depth, matrix=matrix(loc, rot))
        return self._finish(out["verts"], mat, group)

    def between(self, mat, radius, a, b, segments=6, top=None, group=None):
        """A cylinder from point `a` to point `b`."""
        a, b = Vector(a), Vector(b)
        axis = b - a
        rot = axis.to_track_quat("Z", "Y").to_euler()
        out = bmesh.ops.create_cone(self.bm, cap_ends=True, cap_tris=False, segments=segments,
                                    radius1=radius, radius2=radius if top is None else top,
                                    depth=axis.length,
                                    matrix=Matrix.Translation((a + b) / 2) @ rot.to_matrix().to_4x4())
        return self._finish(out["verts"], mat, group)

    def sphere(self, mat, radius, loc=(0, 0, 0), scale=(1, 1, 1), segments=8, rings=5,
               group=None):
        out = bmesh.ops.create_uvsphere(self.bm, u_segments=segments, v_segments=rings,
                                        radius=radius, matrix=matrix(loc, scale=scale))
        return self._finish(out["verts"], mat, group)

    def quad(self, mat, corners, group=None):
        """One face from four (or more) corner points, wound counter-clockwise seen from the
        side it faces."""
        verts = [self.bm.verts.new(c) for c in corners]
        self.bm.faces.new(verts)
        return self._finish(verts, mat, group)

    def build(self, parent=None, loc=(0, 0, 0), rot=(0, 0, 0)):
        """The finished scene node; geometry stays relative to the node's own origin."""
        return self.into(place(bpy.data.objects.new(self.name, None), parent, loc, rot))

    def into(self, obj):
        """Gives an existing node (an empty made by `node` or `joint`) this geometry: the
        node becomes a mesh node of the same name, place and parent."""
        mesh = bpy.data.meshes.new(self.name)
        self.bm.to_mesh(mesh)
        self.bm.free()
        for mat in self.materials:
            mesh.materials.append(mat)
        name, parent, matrix = obj.name, obj.parent, obj.matrix_basis.copy()
        children = list(obj.children)
        if obj.users_collection:
            bpy.data.objects.remove(obj, do_unlink=True)
        else:
            bpy.data.objects.remove(obj)
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        obj.parent = parent
        obj.matrix_basis = matrix
        for child in children:
            child.parent = obj
        for group in self.groups:
            obj.vertex_groups.new(name=group)
        return obj


def node(name, parent=None, loc=(0, 0, 0), rot=(0, 0, 0)):
    """An empty: a named point the game moves or looks up."""
    obj = bpy.data.objects.new(name, None)
    obj.empty_display_size = 0.2
    bpy.context.scene.collection.objects.link(obj)
    place(obj, parent, loc, rot)
    return obj


def place(obj, parent, loc, rot):
    if parent is not None:
        obj.parent = parent
    obj.location = loc
    obj.rotation_euler = [math.radians(a) for a in rot]
    return obj


def triangles():
    total = 0
    for obj in bpy.data.objects:
        if obj.type == "MESH":
            total += sum(len(p.vertices) - 2 for p in obj.data.polygons)
    return total


def export(path=None):
    path = path or out_path()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    has_actions = len(bpy.data.actions) > 0
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", export_yup=True, export_apply=True,
        export_texcoords=False, export_colors=False, export_cameras=False,
        export_lights=False, export_animations=has_actions, export_frame_range=False,
        export_force_sampling=True, export_nla_strips=True,
        export_anim_single_armature=True, export_optimize_animation_size=False,
        export_def_bones=False, export_frame_step=2)
    slim.slim(path)
    print(f"exported {path}: {triangles()} triangles, {len(bpy.data.actions)} clips")


def node_clip(obj, name, keys, path="rotation_euler"):
    """A named clip that moves one node: (frame, value) keys of `path` (Euler degrees for
    rotations). Kept on its own NLA track so that the exporter writes it as its own clip."""
    obj.animation_data_create()
    action = bpy.data.actions.new(name)
    action.use_fake_user = True
    obj.animation_data.action = action
    for frame, value in keys:
        if path == "rotation_euler":
            value = [math.radians(a) for a in value]
        setattr(obj, path, value)
        obj.keyframe_insert(path, frame=frame)
    for curve in action.fcurves:
        for point in curve.keyframe_points:
            point.interpolation = "LINEAR"
    obj.animation_data.action = None
    track = obj.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, int(keys[0][0]), action)
    track.mute = True
    return action
