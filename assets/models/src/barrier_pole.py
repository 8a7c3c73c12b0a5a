"""The barrier across the road: a post with a red and white pole (the node Pole) hinged at
the post's top; turning Pole about the game's Z raises it: the clips "Raise" and "Lower"."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit  # noqa: E402

kit.reset()
red = kit.material("PoleRed", (0.9, 0.1, 0.1))
white = kit.material("PoleWhite", (0.95, 0.95, 0.95))
post = kit.Part("Post")
post.box(kit.material("PostGrey", (0.35, 0.35, 0.37)), (0.4, 0.4, 1.1), (-3.8, 0, 0.55))
post.box(red, (0.5, 0.5, 0.2), (-3.8, 0, 1.2))
post.box(white, (0.3, 0.3, 0.9), (4.0, 0, 0.45))     # rest on the far side
post = post.build()
pole = kit.Part("Pole")
for i in range(8):
    pole.box(red if i % 2 == 0 else white, (0.95, 0.15, 0.15), (0.5 + i * 0.95, 0, 0))
pole = pole.build(loc=(-3.8, 0, 1.0))
down, up = (0, 0, 0), (0, -85, 0)   # Blender's -Y is the game's +Z, the hinge's axis
kit.node_clip(pole, "Raise", [(0, down), (24, up)])
kit.node_clip(pole, "Lower", [(0, up), (24, down)])
kit.export()
