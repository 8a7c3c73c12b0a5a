"""A 5 m piece of white picket-and-rail fence along the game's X axis; pieces join end to end."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import city, kit, props  # noqa: E402


def build(p):
    city.fence(p, kit.material("FenceWhite", (0.92, 0.92, 0.88)), (-2.5, 0), (2.5, 0),
               height=1.2, post_every=2.5, rails=2)


props.make("Fence", build)
