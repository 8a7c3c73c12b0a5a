"""Pieces of the site machines. An arm part hangs off its joint node and reaches along the
node's own +Y (Blender's +Z) to the next joint."""
from . import kit


def paint():
    return dict(yellow=kit.material("MachineYellow", (0.95, 0.7, 0.05), rough=0.5),
                dark=kit.material("MachineDark", (0.15, 0.15, 0.16), rough=0.6),
                steel=kit.material("Steel", (0.55, 0.56, 0.58), rough=0.35, metal=0.7),
                glass=kit.material("CabGlass", (0.15, 0.25, 0.3), rough=0.1, metal=0.3),
                stripe=kit.material("HazardStripe", (0.1, 0.1, 0.1)))


def tracks(p, m, width=2.6, length=3.6):
    """A crawler chassis: two tracks and a deck, on the ground at the origin."""
    for x in (-width / 2 + 0.35, width / 2 - 0.35):
        p.box(m["dark"], (0.7, length, 0.8), (x, 0, 0.4))
        p.box(m["steel"], (0.72, length * 0.7, 0.3), (x, 0, 0.4))
    p.box(m["yellow"], (width - 0.6, length * 0.8, 0.4), (0, 0, 0.9))


def arm(p, mat, length, thick=0.35, start=0.0):
    """A box beam from the joint up its local +Y (Blender +Z) for `length` metres."""
    p.box(mat, (thick, thick, length - start), (0, 0, start + (length - start) / 2))
    p.cylinder(kit.material("Steel", (0.55, 0.56, 0.58)), thick * 0.6, thick * 1.3,
               (0, 0, 0), rot=(0, 90, 0), segments=8)


def build_joint(name, parent, pos, rot, geometry):
    """A moving part: its joint node at `pos` (game coordinates in the parent, resting at the
    template's rotation) with the geometry `geometry(part)` adds."""
    p = kit.Part(name)
    geometry(p)
    return p.into(kit.joint(name, parent, pos, rot))
