"""The bus depot's yard: a fenced square of concrete with an open gate, a tall shed at the
back and a yellow marking where the bus waits."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import city, kit, props  # noqa: E402


def build(p):
    wire = kit.material("DepotFence", (0.55, 0.58, 0.6), rough=0.5, metal=0.5)
    city.fence(p, wire, (-4, 0), (-15, 0), height=2.2, rails=3)
    city.fence(p, wire, (4, 0), (15, 0), height=2.2, rails=3)
    city.fence(p, wire, (-15, 0), (-15, 26), height=2.2, rails=3)
    city.fence(p, wire, (15, 0), (15, 26), height=2.2, rails=3)
    p.box(kit.material("YardConcrete", (0.55, 0.55, 0.53)), (30, 26, 0.03), (0, 13, 0.015))
    p.box(kit.material("BayMarking", (0.95, 0.8, 0.1), emit=0.3), (4, 13, 0.02), (0, 9, 0.04))
    stripe = kit.material("GateStripe", (0.9, 0.1, 0.1))
    for x in (-4, 4):
        city.pillar(p, stripe, x, 0, 2.6, size=0.3)
    h = city.block(p, kit.material("ShedMetal", (0.45, 0.5, 0.55)), 20, 8, 2, front=18.0,
                   windows=4, shop=True)
    p.box(kit.material("ShedDoor", (0.2, 0.22, 0.25)), (6, 0.15, 5.5), (-4, 17.95, 2.75))
    city.gable_roof(p, kit.material("ShedRoof", (0.35, 0.38, 0.42)), 20, 8, h + 0.3, 1.5,
                    front=18.0)


props.make("DepotYard", build)
