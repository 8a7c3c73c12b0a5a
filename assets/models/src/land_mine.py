"""A land mine: a flat olive disc half in the ground with a red light (node Light) to blink,
and the empty node Explosion where its blast starts."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit  # noqa: E402

kit.reset()
mine = kit.Part("Mine")
olive = kit.material("MineOlive", (0.3, 0.35, 0.15), rough=0.6)
mine.cylinder(olive, 0.45, 0.16, (0, 0, 0.03), segments=10)
mine.cylinder(kit.material("MineMetal", (0.4, 0.4, 0.38), metal=0.6), 0.15, 0.08, (0, 0, 0.14),
              segments=8)
mine.cylinder(kit.material("Dirt", (0.4, 0.3, 0.18)), 0.8, 0.04, (0, 0, 0.0), segments=10)
mine = mine.build()
light = kit.Part("Light")
light.box(kit.material("MineLight", (1.0, 0.05, 0.0), emit=4.0), (0.07, 0.07, 0.05), (0, 0, 0))
light.build(parent=mine, loc=(0.25, 0, 0.13))
kit.node("Explosion", loc=(0, 0, 0.3))
kit.export()
