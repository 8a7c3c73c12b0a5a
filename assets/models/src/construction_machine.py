"""The construction site's machines, laid out as their controller's template lays them out:
Cutter, Hammer, Excavator and Truck side by side, and the Drill. Each part the controller
holds in range is its own node at its joint (CutterMainBody, CutterHand, ...), resting at the
template's rotation; DrillBit is the drill's bit, which the clip "Drill" spins."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit, machine  # noqa: E402
from lib.machine import arm, build_joint  # noqa: E402

kit.reset()
m = machine.paint()
root = kit.node("ConstructionMachine")


def base(name, x):
    b = kit.Part(name)
    machine.tracks(b, m)
    return b.into(kit.joint(name, root, (x, 0, 0)))


def cab(p):
    """The turning upper body on the tracks' deck (1.1 m up); the arm's joint is at 1.5 m."""
    p.box(m["yellow"], (1.8, 2.2, 0.5), (0, 0, 1.35))
    p.box(m["glass"], (1.0, 1.0, 1.1), (0.45, -0.4, 2.1))
    p.box(m["yellow"], (1.05, 1.05, 0.1), (0.45, -0.4, 2.7))
    p.box(m["dark"], (1.6, 0.8, 0.6), (0, 0.8, 1.9))          # counterweight


# Cutter: a column and an arm with a saw disc at its end.
cutter = base("Cutter", -12)
body = build_joint("CutterMainBody", cutter, (0, 0, 0), (0, 0, 10), cab)
hand = build_joint("CutterHand", body, (0, 1.5, 0), (60, 0, 0), lambda p: arm(p, m["yellow"], 2.0))
build_joint("CutterTool", hand, (0, 2, 0), (90, 0, 0), lambda p: (
    arm(p, m["dark"], 0.8, thick=0.2),
    p.cylinder(m["steel"], 0.6, 0.08, (0, 0, 0.9), rot=(0, 90, 0), segments=12)))

# Hammer: a slewing mast with a jib that carries the hammer.
hammer = base("Hammer", -4)
body = build_joint("HammerMainBody", hammer, (0, 0, 0), (0, 0, 10), cab)
hand = build_joint("HammerHand", body, (0, 1.5, 0), (0, 20, 0), lambda p: arm(p, m["yellow"], 2.0))
build_joint("HammerTool", hand, (0, 2, 0), (0, 10, 0), lambda p: (
    p.box(m["yellow"], (0.3, 3.0, 0.3), (0, -1.4, 0.15)),
    p.between(m["steel"], 0.03, (0, -2.8, 0), (0, -2.8, -1.2), segments=4),
    p.box(m["dark"], (0.5, 0.5, 0.7), (0, -2.8, -1.5), taper=(0.6, 0.6))))

# Excavator: boom, stick and scoop.
excavator = base("Excavator", 4)
body = build_joint("ExcavatorMainBody", excavator, (0, 0, 0), (0, 0, 10), cab)
hand = build_joint("ExcavatorHand", body, (0, 1.5, 0), (30, 0, 0),
                   lambda p: arm(p, m["yellow"], 2.5, thick=0.4))
tool = build_joint("ExcavatorTool", hand, (0, 2.5, 0), (30, 0, 0),
                   lambda p: arm(p, m["yellow"], 2.0, thick=0.3))
build_joint("ExcavatorScoop", tool, (0, 2, 0), (45, 0, 0), lambda p: (
    p.box(m["dark"], (0.9, 0.6, 0.7), (0, -0.2, 0.35), taper=(1.0, 0.4)),
    p.box(m["steel"], (0.9, 0.1, 0.1), (0, -0.45, 0.7))))

# Truck with a lifting basket on a boom from its back.
truck = kit.Part("Truck")
truck.box(m["yellow"], (2.2, 6.0, 0.9), (0, 0, 0.95))
truck.box(m["yellow"], (2.2, 1.6, 1.4), (0, -2.2, 2.1))
truck.box(m["glass"], (2.0, 0.1, 0.8), (0, -3.02, 2.3))
for y in (-2.0, 1.8):
    for x in (-1.0, 1.0):
        truck.cylinder(m["dark"], 0.5, 0.35, (x, y, 0.5), rot=(0, 90, 0), segments=10)
truck = truck.into(kit.joint("Truck", root, (12, 0, 0)))
build_joint("TruckBasket", truck, (0, 2, -1), (0, -90, 60), lambda p: (
    arm(p, m["steel"], 4.0, thick=0.25),
    p.box(m["yellow"], (1.2, 1.0, 0.1), (0, 0, 4.0)),
    p.box(m["stripe"], (1.2, 0.05, 0.9), (0, -0.5, 4.45)),
    p.box(m["stripe"], (1.2, 0.05, 0.9), (0, 0.5, 4.45))))

# Drill rig: a tower with the bit that turns while it drills.
drill = kit.Part("Drill")
drill.box(m["dark"], (2.0, 2.0, 0.4), (0, 0, 0.2))
for x in (-0.6, 0.6):
    drill.box(m["yellow"], (0.2, 0.2, 4.5), (x, 0, 2.6))
drill.box(m["yellow"], (1.6, 0.4, 0.3), (0, 0, 4.9))
drill.box(m["dark"], (0.7, 0.7, 0.6), (0, 0, 4.4))     # motor
drill = drill.into(kit.joint("Drill", root, (0, 0, 6)))
bit = kit.Part("DrillBit")
bit.cylinder(m["steel"], 0.12, 3.6, (0, 0, 0), segments=6)
for z in (-1.2, -0.4, 0.4, 1.2):
    bit.box(m["steel"], (0.4, 0.06, 0.1), (0, 0, z), rot=(0, 0, z * 40))
bit = bit.into(kit.joint("DrillBit", drill, (0, 2.2, 0)))
kit.node_clip(bit, "Drill", [(0, (0, 0, 0)), (6, (0, 0, 180)), (12, (0, 0, 360))])
kit.export()
