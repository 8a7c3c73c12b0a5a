"""The tram: 12 m long along the game's X axis (its front is +X, as its template has it), red
and cream, with the two bogies BogieFront and BogieRear that turn about Z."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, vehicle  # noqa: E402

kit.reset()
m = vehicle.materials()
red = kit.material("TramRed", (0.75, 0.1, 0.08), rough=0.4)
cream = kit.material("TramCream", (0.95, 0.9, 0.75), rough=0.4)
grey = kit.material("TramGrey", (0.25, 0.25, 0.27))
body = kit.Part("Body")
body.box(red, (12, 2.5, 1.1), (0, 0, 0.95))              # lower body (x is the length)
body.box(cream, (12, 2.5, 1.3), (0, 0, 2.15))
body.box(grey, (11.6, 2.3, 0.2), (0, 0, 2.9))             # roof
body.box(grey, (2.5, 1.0, 0.35), (1.5, 0, 3.15))          # roof gear
for i in range(8):
    x = -5.1 + i * 1.45
    for y in (-1.27, 1.27):
        body.box(m["glass"], (1.1, 0.06, 0.8), (x, y, 2.2))
for x, mat in ((6.02, m["head"]), (-6.02, m["tail"])):
    body.box(m["glass"], (0.06, 2.0, 0.9), (x, 0, 2.2))
    for y in (-0.8, 0.8):
        body.box(mat, (0.06, 0.3, 0.15), (x, y, 0.9))
body.build()
pantograph = kit.Part("Pantograph")
pantograph.between(grey, 0.03, (0, 0, 0), (0.8, 0, 0.9), segments=4)
pantograph.between(grey, 0.03, (0.8, 0, 0.9), (0.2, 0, 1.5), segments=4)
pantograph.box(grey, (0.1, 1.4, 0.05), (0.2, 0, 1.5))
pantograph.build(loc=(1.5, 0, 3.3))
for name, x in (("BogieFront", 4.0), ("BogieRear", -4.0)):
    bogie = kit.Part(name)
    bogie.box(grey, (2.0, 2.0, 0.2), (0, 0, 0))
    for wx in (-0.6, 0.6):
        for wy in (-0.85, 0.85):
            bogie.cylinder(m["tyre"], 0.33, 0.15, (wx, wy, -0.05), rot=(90, 0, 0), segments=8)
    bogie.build(loc=(x, 0, 0.4))
kit.export()
