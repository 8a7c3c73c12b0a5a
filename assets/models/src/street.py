"""A 20 m piece of two-lane street that tiles along the game's Z: 14 m of asphalt with a
dashed centre line and edge lines, and 3 m pavements with kerbs on both sides."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit  # noqa: E402

kit.reset()
asphalt = kit.material("Asphalt", (0.2, 0.2, 0.22))
paint = kit.material("RoadPaint", (0.95, 0.95, 0.9))
yellow = kit.material("RoadPaintYellow", (0.95, 0.75, 0.1))
pavement = kit.material("Pavement", (0.62, 0.6, 0.56))
kerb = kit.material("Kerb", (0.78, 0.77, 0.74))
p = kit.Part("Street")
L = 20.0
p.box(asphalt, (14, L, 0.04), (0, 0, 0.0))
for y in (-5, 5):
    p.box(yellow, (0.2, 4, 0.01), (0, y, 0.025))
for x in (-6.6, 6.6):
    p.box(paint, (0.18, L, 0.01), (x, 0, 0.025))
for x in (-8.5, 8.5):
    p.box(pavement, (3, L, 0.15), (x, 0, 0.075))
    p.box(kerb, (0.25, L, 0.17), (x - 1.5 * (1 if x > 0 else -1), 0, 0.085))
p.build()
kit.export()
