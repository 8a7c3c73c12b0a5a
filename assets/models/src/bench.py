"""A park bench: wooden slats on two iron frames."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, props  # noqa: E402


def build(p):
    wood = kit.material("BenchWood", (0.5, 0.3, 0.15))
    iron = kit.material("Iron", (0.1, 0.1, 0.1), rough=0.5, metal=0.6)
    for x in (-0.8, 0.8):
        p.box(iron, (0.06, 0.5, 0.45), (x, 0, 0.22))
        p.box(iron, (0.06, 0.06, 0.5), (x, 0.22, 0.7))
    for y in (-0.15, 0.0, 0.15):
        p.box(wood, (1.9, 0.12, 0.04), (0, y, 0.46))
    for z in (0.65, 0.85):
        p.box(wood, (1.9, 0.04, 0.12), (0, 0.24, z))


props.make("Bench", build)
