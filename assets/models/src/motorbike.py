"""The thieves' motorbike: a red street bike facing +Z with the spinning nodes WheelFront and
WheelRear; a rider sits at 0.85 m."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, vehicle  # noqa: E402

kit.reset()
m = vehicle.materials()
red = kit.material("BikeRed", (0.8, 0.08, 0.05), rough=0.35, metal=0.3)
dark = kit.material("BikeDark", (0.08, 0.08, 0.08))
body = kit.Part("Body")
body.box(red, (0.35, 0.7, 0.3), (0, -0.1, 0.8), taper=(0.8, 0.9))      # tank
body.box(dark, (0.3, 0.6, 0.1), (0, 0.45, 0.85))                        # seat
body.box(m["hub"], (0.3, 0.5, 0.3), (0, 0.05, 0.45))                    # engine
body.between(m["hub"], 0.04, (0, -0.6, 1.0), (0, -0.75, 0.35), segments=5)  # fork
body.box(dark, (0.7, 0.05, 0.05), (0, -0.6, 1.05))                      # handlebar
body.box(m["head"], (0.15, 0.05, 0.12), (0, -0.68, 0.9))
body.between(m["hub"], 0.05, (0, 0.3, 0.5), (0, 0.7, 0.32), segments=5)  # swing arm
body.box(m["tail"], (0.12, 0.04, 0.06), (0, 0.78, 0.8))
body.build()
for name, z in (("WheelFront", 0.75), ("WheelRear", -0.7)):
    w = kit.Part(name)
    w.cylinder(m["tyre"], 0.32, 0.12, rot=(0, 90, 0), segments=10)
    w.cylinder(m["hub"], 0.15, 0.14, rot=(0, 90, 0), segments=6)
    w.build(loc=kit.game(0, 0.32, z))
kit.export()
