"""A two-storey house with a red tiled roof."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import city, kit, props  # noqa: E402


def build(p):
    h = city.block(p, kit.material("HouseWall", (0.9, 0.8, 0.6)), 8, 7, 2, front=2.0,
                   windows=3, roof=kit.material("Eaves", (0.5, 0.45, 0.4)))
    city.gable_roof(p, kit.material("RoofTiles", (0.62, 0.2, 0.12)), 8, 7, h + 0.3, 2.5)
    city.door(p, kit.material("HouseDoor", (0.35, 0.18, 0.08)), front=2.0)
    p.box(kit.material("Step", (0.6, 0.6, 0.58)), (2.0, 0.8, 0.2), (0, 1.6, 0.1))


props.make("House", build)
