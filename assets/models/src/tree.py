"""A leafy tree, about 7 m: a trunk under three stacked crowns."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, props  # noqa: E402


def build(p):
    bark = kit.material("Bark", (0.35, 0.22, 0.12))
    leaves = kit.material("Leaves", (0.2, 0.5, 0.15))
    light = kit.material("LeavesLight", (0.3, 0.6, 0.2))
    p.cylinder(bark, 0.25, 3.0, (0, 0, 1.5), segments=6, top=0.18)
    p.sphere(leaves, 2.2, (0, 0, 4.0), scale=(1, 1, 0.8), segments=8, rings=5)
    p.sphere(light, 1.6, (0.6, -0.4, 5.3), scale=(1, 1, 0.8), segments=7, rings=4)
    p.sphere(leaves, 1.2, (-0.5, 0.5, 6.2), segments=6, rings=4)


props.make("Tree", build)
