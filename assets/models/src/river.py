"""A 50 m piece of river that tiles along the game's Z: 40 m of water 0.4 m below the ground,
between sloping banks that reach the ground 25 m either side of the middle."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, props  # noqa: E402


def build(p):
    water = kit.material("Water", (0.15, 0.4, 0.6), rough=0.1, metal=0.1)
    bank = kit.material("RiverBank", (0.45, 0.38, 0.25))
    L = 25.0
    p.quad(water, [(-20, -L, -0.4), (20, -L, -0.4), (20, L, -0.4), (-20, L, -0.4)])
    for sx in (-1, 1):
        quad = [(sx * 25, -L, 0), (sx * 19, -L, -1.2), (sx * 19, L, -1.2), (sx * 25, L, 0)]
        p.quad(bank, quad if sx > 0 else list(reversed(quad)))
    foam = kit.material("Ripple", (0.55, 0.75, 0.85), emit=0.2)
    for x, y in ((-8, -15), (6, -4), (-3, 9), (10, 18)):
        p.quad(foam, [(x - 2, y - 0.3, -0.38), (x + 2, y - 0.3, -0.38), (x + 2, y + 0.3, -0.38),
                      (x - 2, y + 0.3, -0.38)])


props.make("River", build)
