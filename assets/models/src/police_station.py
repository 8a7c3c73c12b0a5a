"""The police station: a two-storey white and navy building with a blue lamp over the door and
a flag pole; a safe place to bring an escort to."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import city, kit, props  # noqa: E402


def build(p):
    navy = kit.material("StationNavy", (0.06, 0.1, 0.3))
    white = kit.material("StationWhite", (0.93, 0.93, 0.95))
    h = city.block(p, white, 16, 10, 2, front=3.0, windows=5)
    p.box(navy, (16.05, 10.05, 0.8), (0, 8.0, 3.5))                   # band between storeys
    p.box(navy, (4, 2.4, 0.25), (0, 1.9, 3.2))                         # porch roof
    for x in (-1.8, 1.8):
        city.pillar(p, white, x, 1.0, 3.1, size=0.3)
    city.door(p, navy, front=3.0, width=2.0, height=2.6)
    p.box(kit.material("StationLamp", (0.2, 0.5, 1.0), emit=3.0), (0.5, 0.5, 0.6), (0, 1.9, 3.65))
    p.box(kit.material("StationSign", (0.95, 0.95, 0.95), emit=0.4), (6, 0.15, 0.9),
          (0, 2.9, h - 1.2))
    steel = kit.material("FlagPole", (0.7, 0.7, 0.72), metal=0.6)
    p.cylinder(steel, 0.06, 9, (7, 0.5, 4.5), segments=6)
    p.box(kit.material("Flag", (0.1, 0.3, 0.8)), (1.6, 0.03, 1.0), (7.8, 0.5, 8.3))
    for y in (0.5, 2.0):  # steps
        p.box(kit.material("Steps", (0.6, 0.6, 0.6)), (4, 1.0, 0.15 + y * 0.05), (0, y, 0.08))


props.make("PoliceStation", build)
