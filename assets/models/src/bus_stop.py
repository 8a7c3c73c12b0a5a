"""A bus stop: a glass shelter with a bench and a sign pole."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import city, kit, props  # noqa: E402


def build(p):
    frame = kit.material("ShelterFrame", (0.2, 0.35, 0.6), rough=0.4, metal=0.5)
    pane = kit.material("ShelterGlass", (0.6, 0.75, 0.8), rough=0.1)
    for x in (-2, 2):
        for y in (1.0, 2.4):
            city.pillar(p, frame, x, y, 2.6, size=0.1)
    p.box(frame, (4.4, 1.8, 0.12), (0, 1.7, 2.65))
    p.box(pane, (4.0, 0.05, 2.0), (0, 2.4, 1.3))
    for x in (-2, 2):
        p.box(pane, (0.05, 1.3, 2.0), (x, 1.7, 1.3))
    p.box(kit.material("BenchWood", (0.5, 0.3, 0.15)), (3.0, 0.5, 0.08), (0, 2.05, 0.5))
    p.box(frame, (0.1, 0.1, 3.2), (3, 0.5, 1.6))
    p.box(kit.material("BusSign", (0.95, 0.8, 0.1), emit=0.5), (0.7, 0.08, 0.7), (3, 0.5, 3.0))


props.make("BusStop", build)
