"""An oil drum: red with two steel hoops and a hazard band."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, props  # noqa: E402


def build(p):
    red = kit.material("DrumRed", (0.75, 0.12, 0.08), rough=0.5, metal=0.3)
    steel = kit.material("Steel", (0.55, 0.56, 0.58), rough=0.35, metal=0.7)
    p.cylinder(red, 0.3, 0.9, (0, 0, 0.45), segments=10)
    for z in (0.25, 0.65):
        p.cylinder(steel, 0.31, 0.04, (0, 0, z), segments=10)
    p.cylinder(kit.material("HazardYellow", (0.95, 0.8, 0.1)), 0.305, 0.12, (0, 0, 0.45),
               segments=10)


props.make("Barrel", build)
