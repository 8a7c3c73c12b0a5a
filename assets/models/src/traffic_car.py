"""A car of the city's traffic: a light blue family saloon."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, vehicle  # noqa: E402

kit.reset()
vehicle.car("Saloon", vehicle.Shape(paint=(0.35, 0.6, 0.85), length=4.5, wheel_z=1.5,
                                    wheel_r=0.4, roof=1.45))
kit.export()
