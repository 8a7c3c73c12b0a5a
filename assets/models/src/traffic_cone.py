"""An orange traffic cone with a white band."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, props  # noqa: E402


def build(p):
    orange = kit.material("ConeOrange", (1.0, 0.4, 0.05))
    p.box(orange, (0.45, 0.45, 0.05), (0, 0, 0.025))
    p.cylinder(orange, 0.18, 0.7, (0, 0, 0.4), segments=8, top=0.03)
    p.cylinder(kit.material("ConeWhite", (0.95, 0.95, 0.95)), 0.125, 0.12, (0, 0, 0.45),
               segments=8, top=0.1)


props.make("TrafficCone", build)
