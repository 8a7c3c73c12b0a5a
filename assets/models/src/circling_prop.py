"""The prop that circles over the district: a small police helicopter, 4 m long, facing +Z,
its origin at its middle; the clip "Fly" spins the nodes Rotor and TailRotor."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, vehicle  # noqa: E402

kit.reset()
blue = kit.material("HeliBlue", (0.1, 0.2, 0.6), rough=0.4)
white = kit.material("HeliWhite", (0.95, 0.95, 0.95), rough=0.4)
dark = kit.material("HeliDark", (0.1, 0.1, 0.1))
glass = vehicle.materials()["glass"]
body = kit.Part("Body")
body.sphere(blue, 0.8, (0, -0.3, 0), scale=(0.9, 1.3, 0.9), segments=8, rings=5)
body.sphere(glass, 0.55, (0, -1.0, 0.15), scale=(1, 0.8, 0.8), segments=8, rings=4)
body.box(white, (0.25, 2.2, 0.25), (0, 1.5, 0.2), taper=(0.6, 1.0))
body.box(blue, (0.06, 0.4, 0.6), (0, 2.55, 0.5))
for x in (-0.55, 0.55):
    body.box(dark, (0.08, 1.8, 0.08), (x, -0.3, -0.9))
    body.box(dark, (0.06, 0.06, 0.3), (x, -0.6, -0.75))
body.box(dark, (0.2, 0.2, 0.25), (0, -0.3, 0.8))
body.build()
rotor = kit.Part("Rotor")
for rot in (0, 90):
    rotor.box(dark, (0.2, 5.0, 0.04), (0, 0, 0), rot=(0, 0, rot + 45))
rotor = rotor.build(loc=(0, -0.3, 0.95))
tail = kit.Part("TailRotor")
tail.box(dark, (0.03, 0.12, 0.9), (0, 0, 0))
tail = tail.build(loc=(0.1, 2.6, 0.4))
turn = [(0, 0), (4, 120), (8, 240), (12, 360)]
kit.node_clip(rotor, "Fly", [(f, (0, 0, a)) for f, a in turn])
kit.node_clip(tail, "Fly", [(f, (a, 0, 0)) for f, a in turn])
kit.export()
