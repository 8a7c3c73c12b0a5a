"""The stable yard's gate: a red barn behind two white gateposts with a sign beam."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import city, kit, props  # noqa: E402


def build(p):
    white = kit.material("GateWhite", (0.95, 0.95, 0.92))
    barn = kit.material("BarnRed", (0.6, 0.12, 0.08))
    for x in (-3.5, 3.5):
        city.pillar(p, white, x, 0, 4.0, size=0.5)
    p.box(white, (7.6, 0.4, 0.5), (0, 0, 4.2))
    p.box(kit.material("StableSign", (0.35, 0.2, 0.08)), (3, 0.2, 0.8), (0, -0.1, 3.5))
    fence = kit.material("Paddock", (0.55, 0.4, 0.25))
    city.fence(p, fence, (-3.7, 0), (-14, 0))
    city.fence(p, fence, (3.7, 0), (14, 0))
    h = city.block(p, barn, 10, 8, 1, front=8.0, windows=2)
    city.gable_roof(p, kit.material("BarnRoof", (0.25, 0.25, 0.27)), 10, 8, h + 0.3, 3.0,
                    front=8.0)
    p.box(white, (3, 0.15, 3), (0, 7.95, 1.5))  # barn door
    p.box(kit.material("Hay", (0.85, 0.75, 0.3)), (1.4, 1.0, 1.0), (3.5, 6.5, 0.5))


props.make("StableGate", build)
