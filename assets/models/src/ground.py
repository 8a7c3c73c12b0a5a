"""A 100 m square of grass that tiles: four 50 m squares in two greens, top at y = 0."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit  # noqa: E402

kit.reset()
greens = (kit.material("Grass", (0.3, 0.5, 0.18)), kit.material("GrassDark", (0.26, 0.45, 0.16)))
p = kit.Part("Ground")
for i, x in enumerate((-25, 25)):
    for j, y in enumerate((-25, 25)):
        p.quad(greens[(i + j) % 2], [(x - 25, y - 25, 0), (x + 25, y - 25, 0),
                                     (x + 25, y + 25, 0), (x - 25, y + 25, 0)])
p.build()
kit.export()
