"""The gang's hideout: a high cinder-block wall with a rusty iron gate and a warehouse."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import city, kit, props  # noqa: E402


def build(p):
    block = kit.material("CinderBlock", (0.5, 0.48, 0.45))
    rust = kit.material("RustIron", (0.45, 0.2, 0.1), rough=0.6, metal=0.5)
    for sx in (-1, 1):
        p.box(block, (10, 0.5, 3.5), (sx * 8.5, 0, 1.75))        # front wall
        city.pillar(p, block, sx * 3.3, 0, 4.5, size=0.8)
        p.box(kit.material("GateLamp", (1.0, 0.5, 0.1), emit=2.0), (0.3, 0.3, 0.3),
              (sx * 3.3, -0.45, 4.0))
    for i in range(7):  # open gate leaves pushed back
        x = -2.7 + i * 0.9
        p.box(rust, (0.1, 0.1, 3.6), (x, 0.8, 1.8))
    p.box(rust, (6, 0.15, 0.2), (0, 0.8, 3.3))
    p.box(rust, (6, 0.15, 0.2), (0, 0.8, 0.5))
    h = city.block(p, kit.material("WarehouseWall", (0.35, 0.38, 0.32)), 18, 12, 2,
                   front=14.0, windows=4)
    p.box(kit.material("WarehouseDoor", (0.25, 0.25, 0.27)), (5, 0.15, 4.5), (0, 13.95, 2.25))
    p.box(kit.material("Graffiti", (0.9, 0.2, 0.6)), (3, 0.1, 1.2), (6.5, -0.3, 1.7))
    p.box(kit.material("GraffitiGreen", (0.2, 0.9, 0.3)), (2.2, 0.1, 0.9), (-7, -0.3, 1.5))


props.make("HideoutGate", build)
