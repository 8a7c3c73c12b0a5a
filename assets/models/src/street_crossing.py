"""A 20 m square crossroads that joins street pieces on all four sides: asphalt with zebra
crossings on each arm and the pavements' corners."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, props  # noqa: E402


def build(p):
    asphalt = kit.material("Asphalt", (0.2, 0.2, 0.22))
    paint = kit.material("RoadPaint", (0.95, 0.95, 0.9))
    pavement = kit.material("Pavement", (0.62, 0.6, 0.56))
    p.box(asphalt, (20, 20, 0.04), (0, 0, 0.0))
    for i in range(6):  # zebra stripes across each arm, 1 m in from the edge
        off = -5.5 + i * 2.2
        for y in (-8.6, 8.6):
            p.box(paint, (1.0, 2.2, 0.01), (off, y, 0.025))
        for x in (-8.6, 8.6):
            p.box(paint, (2.2, 1.0, 0.01), (x, off, 0.025))
    for x in (-8.5, 8.5):
        for y in (-8.5, 8.5):
            p.box(pavement, (3, 3, 0.15), (x, y, 0.075))


props.make("Crossing", build)
