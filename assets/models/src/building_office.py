"""A five-storey office block of grey concrete and blue glass."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import city, kit, props  # noqa: E402


def build(p):
    blue = kit.material("OfficeGlass", (0.25, 0.45, 0.65), rough=0.1, metal=0.5)
    h = city.block(p, kit.material("Concrete", (0.62, 0.62, 0.64)), 14, 12, 5, front=2.0,
                   windows=5, window_mat=blue)
    city.door(p, blue, front=2.0, width=3.0, height=2.8)
    p.box(kit.material("Canopy", (0.2, 0.2, 0.22)), (5, 1.5, 0.2), (0, 1.3, 3.2))
    p.box(kit.material("RoofPlant", (0.45, 0.45, 0.47)), (4, 3, 1.5), (2, 8, h + 1.0))


props.make("Office", build)
