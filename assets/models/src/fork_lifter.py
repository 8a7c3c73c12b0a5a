"""The fork lifter: body and cab, and the node Fork (mast, carriage and tines) that the game
tilts about its X axis, pivoting where the template puts it."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, machine, vehicle  # noqa: E402

kit.reset()
m = machine.paint()
root = kit.node("ForkLifter")
body = kit.Part("Body")
body.box(m["yellow"], (1.3, 2.2, 0.8), (0, 0.1, 0.75))
body.box(m["dark"], (1.3, 0.6, 0.9), (0, 1.0, 1.2))                  # counterweight
body.box(m["dark"], (0.5, 0.5, 0.5), (0, 0.2, 1.4))                  # seat
for x in (-0.6, 0.6):
    for y in (-0.4, 0.6):
        body.box(m["dark"], (0.08, 0.08, 1.3), (x, y, 1.8))            # cage posts
body.box(m["yellow"], (1.3, 1.1, 0.08), (0, 0.1, 2.45))
body.build(parent=root)
vehicle.wheels(0.55, 0.7, 0.3, vehicle.materials(), parent=root)
fork = kit.Part("Fork")
for x in (-0.4, 0.4):
    fork.box(m["steel"], (0.1, 0.12, 2.6), (x, 0, 1.05))              # mast rails
fork.box(m["dark"], (1.0, 0.1, 0.5), (0, -0.1, 0.0))                  # carriage
for x in (-0.3, 0.3):
    fork.box(m["steel"], (0.12, 1.2, 0.05), (x, -0.7, -0.25))         # tines
fork.into(kit.joint("Fork", root, (0, 0.5, 1.2)))
kit.export()
