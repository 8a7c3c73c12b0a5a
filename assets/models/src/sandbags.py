"""A low wall of sandbags, 3 m long: the cover the gangsters crouch behind."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, props  # noqa: E402


def build(p):
    sand = (kit.material("Sandbag", (0.7, 0.62, 0.42)), kit.material("SandbagDark", (0.6, 0.53, 0.35)))
    for row in range(3):
        n = 5 - (row % 2)
        for i in range(n):
            x = (i - (n - 1) / 2) * 0.6
            p.box(sand[(i + row) % 2], (0.58, 0.45, 0.3), (x, 0, 0.15 + row * 0.28),
                  taper=(0.85, 0.8))


props.make("Sandbags", build)
