"""The speeding racing car: low, yellow, black stripe and rear wing."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, vehicle  # noqa: E402

kit.reset()
vehicle.car("Racer", vehicle.Shape(paint=(1.0, 0.8, 0.05), length=4.4, width=2.0, sill=0.2,
                                   deck=0.75, roof=1.15, cabin=(0.7, 0.15), wheel_z=1.45,
                                   wheel_r=0.36, stripe=(0.05, 0.05, 0.05), spoiler=True))
kit.export()
