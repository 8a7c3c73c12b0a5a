"""A city bus: a tall orange box with a row of windows down each side."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, vehicle  # noqa: E402

kit.reset()
vehicle.bus("CityBus", (0.95, 0.5, 0.1), (0.95, 0.95, 0.9))
kit.export()
