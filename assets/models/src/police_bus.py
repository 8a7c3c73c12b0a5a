"""The police bus the missions escort and defend: white and blue, with a red and blue light
bar (nodes LightRed and LightBlue) over the windscreen."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, vehicle  # noqa: E402

kit.reset()
vehicle.bus("PoliceBus", (0.95, 0.95, 0.97), (0.05, 0.15, 0.6))
vehicle.light_bar(kit.game(0, 3.25, 4.6), width=1.8)
kit.export()
