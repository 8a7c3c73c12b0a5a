"""A police road checkpoint: a booth, a row of striped drums and cones either side of the
lane through it, the origin in the lane."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import city, kit, props  # noqa: E402


def build(p):
    white = kit.material("BoothWhite", (0.92, 0.92, 0.9))
    navy = kit.material("BoothNavy", (0.06, 0.1, 0.3))
    p.box(white, (2.0, 2.0, 2.6), (-5, 0, 1.3))                         # the booth
    p.box(navy, (2.4, 2.4, 0.3), (-5, 0, 2.75))
    for x, y, size in ((-5, -1.02, (1.4, 0.06, 0.9)), (-3.98, 0, (0.06, 1.4, 0.9))):
        p.box(city.glass(), size, (x, y, 1.7))
    drum = kit.material("DrumOrange", (1.0, 0.45, 0.05))
    stripe = kit.material("DrumWhite", (0.95, 0.95, 0.95))
    for x in (-3.2, 3.2, 4.4):
        for y in (-1.5, 1.5):
            p.cylinder(drum, 0.3, 0.9, (x, y, 0.45), segments=8)
            p.cylinder(stripe, 0.31, 0.15, (x, y, 0.55), segments=8)
    for y in (-4, -2.5, 2.5, 4):
        p.cylinder(drum, 0.15, 0.6, (3.2, y, 0.3), segments=6, top=0.03)


props.make("Checkpoint", build)
