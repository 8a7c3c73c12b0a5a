"""The gangsters' getaway car: a long black saloon with a red stripe and a heavy bumper."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, vehicle  # noqa: E402

kit.reset()
vehicle.car("Getaway", vehicle.Shape(paint=(0.06, 0.06, 0.07), length=5.0, width=2.0,
                                     wheel_z=1.7, wheel_r=0.42, roof=1.4, cabin=(0.8, 0.3),
                                     stripe=(0.75, 0.05, 0.05), trim=(0.6, 0.6, 0.62)))
kit.export()
