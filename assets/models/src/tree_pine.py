"""A pine, about 9 m: a trunk under three stacked cones."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, props  # noqa: E402


def build(p):
    p.cylinder(kit.material("Bark", (0.35, 0.22, 0.12)), 0.22, 2.0, (0, 0, 1.0), segments=6)
    needles = kit.material("Needles", (0.1, 0.35, 0.15))
    for z, r, h in ((3.0, 2.2, 3.0), (5.0, 1.7, 2.6), (7.0, 1.1, 2.4)):
        p.cylinder(needles, r, h, (0, 0, z), segments=8, top=0.05)


props.make("PineTree", build)
