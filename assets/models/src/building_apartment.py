"""A four-storey brick block of flats with balconies."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import city, kit, props  # noqa: E402


def build(p):
    h = city.block(p, kit.material("Brick", (0.6, 0.3, 0.2)), 12, 10, 4, front=2.0, windows=4)
    city.door(p, kit.material("FlatsDoor", (0.15, 0.2, 0.12)), front=2.0)
    rail = kit.material("Balcony", (0.85, 0.85, 0.82))
    for floor in range(1, 4):
        for x in (-3, 3):
            p.box(rail, (2.4, 1.0, 0.15), (x, 1.5, floor * city.FLOOR + 0.1))
            p.box(rail, (2.4, 0.08, 0.9), (x, 1.0, floor * city.FLOOR + 0.6))


props.make("Apartment", build)
