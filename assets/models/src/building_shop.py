"""A corner grocery: one storey with a striped green awning."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import city, kit, props  # noqa: E402


def build(p):
    city.block(p, kit.material("GroceryWall", (0.85, 0.85, 0.8)), 9, 7, 1, front=2.0,
               windows=3, shop=True)
    city.shopfront(p, 2.0, 9, kit.material("GroceryAwning", (0.1, 0.55, 0.2)),
                   kit.material("GrocerySign", (0.95, 0.95, 0.95), emit=0.3))
    city.door(p, kit.material("GroceryDoor", (0.3, 0.3, 0.32)), front=2.0)
    crate = kit.material("Produce", (0.9, 0.4, 0.1))
    for x in (-3.2, 3.2):
        p.box(crate, (1.2, 0.6, 0.5), (x, 1.5, 0.25))


props.make("Grocery", build)
