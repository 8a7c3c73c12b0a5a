"""The destination beacon: a tall glowing column over a glowing ring on the ground, seen from
across the district. The Glow node can be pulsed or spun on its own."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit  # noqa: E402

kit.reset()
glow = kit.material("BeaconGlow", (1.0, 0.85, 0.1), emit=5.0)
core = kit.material("BeaconCore", (1.0, 1.0, 0.8), emit=8.0)
column = kit.Part("Column")
column.cylinder(glow, 0.5, 40, (0, 0, 20), segments=8, top=0.25)
column.cylinder(core, 0.2, 40.5, (0, 0, 20.25), segments=6)
column.build()
ring = kit.Part("Glow")
for i in range(16):
    import math
    a = 2 * math.pi * i / 16
    ring.box(glow, (1.25, 0.35, 0.15), (3 * math.cos(a), 3 * math.sin(a), 0.08),
             rot=(0, 0, math.degrees(a) + 90))
for i in range(8):
    a = 2 * math.pi * i / 8
    ring.box(core, (0.9, 0.25, 0.25), (1.6 * math.cos(a), 1.6 * math.sin(a), 3.0),
             rot=(0, 0, math.degrees(a) + 90))
ring.build()
kit.export()
