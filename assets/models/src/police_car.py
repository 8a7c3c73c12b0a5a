"""The police car: white with a blue stripe, a light bar whose red and blue halves are the
nodes LightRed and LightBlue, and the siren horns SirenLeft and SirenRight."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, vehicle  # noqa: E402

kit.reset()
vehicle.car("Police", vehicle.Shape(paint=(0.95, 0.95, 0.97), length=4.8, wheel_z=1.6,
                                    wheel_r=0.4, roof=1.5, stripe=(0.05, 0.15, 0.6)))
vehicle.light_bar(kit.game(0, 1.53, -0.2))
siren = kit.node("Siren", loc=kit.game(0, 1.55, 0.3))
horn = kit.material("SirenHorn", (0.2, 0.2, 0.22), rough=0.4, metal=0.5)
for name, x in (("SirenLeft", -0.3), ("SirenRight", 0.3)):
    p = kit.Part(name)
    p.box(horn, (0.18, 0.16, 0.1), (0, 0, 0))
    p.build(parent=siren, loc=(x, 0, 0))
kit.export()
