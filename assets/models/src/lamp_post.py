"""A street lamp: a 6 m pole with an arm and a glowing lamp over the road (toward +Z)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, props  # noqa: E402


def build(p):
    pole = kit.material("LampPole", (0.2, 0.22, 0.24), rough=0.4, metal=0.6)
    p.cylinder(pole, 0.15, 0.4, (0, 0, 0.2), segments=8)
    p.cylinder(pole, 0.08, 6.0, (0, 0, 3.0), segments=6, top=0.06)
    p.between(pole, 0.05, (0, 0, 5.9), (0, -1.4, 6.1), segments=5)
    p.box(pole, (0.35, 0.55, 0.15), (0, -1.5, 6.05))
    p.box(kit.material("LampGlow", (1.0, 0.9, 0.6), emit=3.0), (0.3, 0.5, 0.05), (0, -1.5, 5.96))


props.make("LampPost", build)
