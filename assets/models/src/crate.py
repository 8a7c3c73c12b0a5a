"""A 1.2 m wooden crate with planked faces."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, props  # noqa: E402


def build(p):
    wood = kit.material("CrateWood", (0.65, 0.45, 0.25))
    dark = kit.material("CrateFrame", (0.42, 0.28, 0.14))
    p.box(wood, (1.2, 1.2, 1.2), (0, 0, 0.6))
    for z in (0.05, 1.15):  # frame edges
        for y in (-0.58, 0.58):
            p.box(dark, (1.24, 0.1, 0.1), (0, y, z))
        for x in (-0.58, 0.58):
            p.box(dark, (0.1, 1.24, 0.1), (x, 0, z))
    for x in (-0.58, 0.58):
        for y in (-0.58, 0.58):
            p.box(dark, (0.1, 0.1, 1.2), (x, y, 0.6))


props.make("Crate", build)
