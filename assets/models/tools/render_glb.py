"""Looks at a model: imports a .glb and renders a strip of views with the workbench engine.

blender -b --factory-startup -P render_glb.py -- MODEL.glb OUT.png [CLIP:SECONDS ...]
A view without a clip shows the rest pose; "@yaw" after it turns the camera (degrees)."""
import math
import sys

import bpy
import numpy as np
from mathutils import Vector

# Blender 3.4's glTF importer still uses the alias that numpy 1.24 dropped.
np.bool = bool

args = sys.argv[sys.argv.index("--") + 1:]
glb, out, views = args[0], args[1], args[2:] or ["rest"]
for obj in list(bpy.data.objects):
    bpy.data.objects.remove(obj, do_unlink=True)
bpy.ops.import_scene.gltf(filepath=glb)
scene = bpy.context.scene
scene.render.engine = "BLENDER_WORKBENCH"
scene.display.shading.light = "STUDIO"
scene.display.shading.color_type = "MATERIAL"
scene.display.shading.show_shadows = True
scene.render.resolution_x = scene.render.resolution_y = 360
scene.render.fps = 24

meshes = [o for o in scene.objects if o.type == "MESH"]


def bounds():
    """Centre and radius of what the current pose shows."""
    deps = bpy.context.evaluated_depsgraph_get()
    points = []
    for o in meshes:
        if o.hide_render:
            continue
        ev = o.evaluated_get(deps)
        points += [ev.matrix_world @ v.co for v in ev.data.vertices]
    lo = Vector([min(p[i] for p in points) for i in range(3)])
    hi = Vector([max(p[i] for p in points) for i in range(3)])
    return (lo + hi) / 2, max((hi - lo).length / 2, 0.5)


cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
scene.collection.objects.link(cam)
scene.camera = cam
rigs = [o for o in scene.objects if o.type == "ARMATURE"]

tiles = []
for i, view in enumerate(views):
    yaw = -35.0
    if "@" in view:
        view, yaw = view.split("@")[0], float(view.split("@")[1])
    animated = [o for o in scene.objects if o.animation_data]
    if view != "rest" and not rigs and animated:  # node clips sit on muted NLA tracks
        name, _, seconds = view.partition(":")
        for obj in animated:
            for track in obj.animation_data.nla_tracks:
                track.mute = track.name != name
        scene.frame_set(int(round(float(seconds or 0) * 24)))
    if view != "rest" and rigs:
        name, _, seconds = view.partition(":")
        action = bpy.data.actions.get(name) or next(
            a for a in bpy.data.actions if a.name.startswith(name + "_") or a.name == name)
        for bone in rigs[0].pose.bones:  # channels left out of a clip stay at rest
            bone.location, bone.rotation_quaternion, bone.scale = (0, 0, 0), (1, 0, 0, 0), (1, 1, 1)
        rigs[0].animation_data.action = action
        scene.frame_set(int(round(float(seconds or 0) * 24)) + int(action.frame_range[0]))
    centre, radius = bounds()
    d = radius * 2.6
    a = math.radians(yaw)
    # Blender's front is -Y: a yaw of 0 looks at the model's face.
    cam.location = centre + Vector((d * math.sin(a), -d * math.cos(a), d * 0.45))
    cam.rotation_euler = (centre - cam.location).to_track_quat("-Z", "Y").to_euler()
    scene.render.filepath = f"{out}.tile{i}.png"
    bpy.ops.render.render(write_still=True)
    img = bpy.data.images.load(scene.render.filepath)
    tiles.append(np.array(img.pixels[:]).reshape(360, 360, 4))
strip = np.concatenate(tiles, axis=1)
res = bpy.data.images.new("strip", strip.shape[1], strip.shape[0], alpha=True)
res.pixels = strip.ravel()
res.filepath_raw = out
res.file_format = "PNG"
res.save()
