"""The fuel station: a canopy on four pillars over two pumps, and the kiosk behind."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import city, kit, props  # noqa: E402


def build(p):
    red = kit.material("FuelRed", (0.85, 0.1, 0.1))
    white = kit.material("FuelWhite", (0.95, 0.95, 0.95))
    for x in (-5, 5):
        for y in (-6, 4):
            city.pillar(p, white, x, y + 10, 5.0)
    p.box(white, (13, 12, 0.5), (0, 9, 5.2))
    p.box(red, (13.1, 12.1, 0.3), (0, 9, 5.55), )
    p.box(kit.material("CanopyLight", (1.0, 1.0, 0.9), emit=1.0), (10, 9, 0.05), (0, 9, 4.93))
    for x in (-2.5, 2.5):
        p.box(red, (0.8, 0.5, 1.6), (x, 9, 0.8))
        p.box(white, (0.6, 0.52, 0.5), (x, 9, 1.3))
    p.box(kit.material("Forecourt", (0.3, 0.3, 0.32)), (14, 14, 0.03), (0, 8, 0.015))
    city.block(p, kit.material("KioskWall", (0.9, 0.88, 0.82)), 8, 5, 1, front=16.0,
               windows=3, shop=True)
    city.shopfront(p, 16.0, 8, red, kit.material("FuelSign", (1.0, 0.85, 0.1), emit=0.5))
    p.box(white, (0.4, 0.4, 7), (-8, 1, 3.5))                      # price sign
    p.box(red, (2.0, 0.4, 1.6), (-8, 1, 7.2))


props.make("FuelStation", build)
