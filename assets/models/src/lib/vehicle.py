"""Road vehicles: a body with a glass cabin, lights, and one node per wheel at its hub (the
nodes the game spins), named and placed as the vehicle templates place them."""
from dataclasses import dataclass, field

from . import kit

WHEELS = ("WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight")


@dataclass
class Shape:
    paint: tuple
    length: float = 4.5
    width: float = 1.9
    sill: float = 0.3           # bottom of the body
    deck: float = 0.95          # top of the lower body
    roof: float = 1.5
    cabin: tuple = (0.9, 0.25)  # cabin length and its offset backwards, as parts of the body
    wheel_x: float = 0.9
    wheel_z: float = 1.5        # axle distance from the middle, forwards and backwards
    wheel_r: float = 0.38
    trim: tuple = (0.1, 0.1, 0.1)
    stripe: tuple = None
    spoiler: bool = False
    extras: list = field(default_factory=list)


def materials():
    return dict(glass=kit.material("Glass", (0.08, 0.12, 0.16), rough=0.15, metal=0.3),
                tyre=kit.material("Tyre", (0.04, 0.04, 0.04)),
                hub=kit.material("Hub", (0.6, 0.6, 0.62), rough=0.4, metal=0.6),
                head=kit.material("Headlight", (1.0, 0.95, 0.75), emit=1.5),
                tail=kit.material("TailLight", (0.9, 0.05, 0.05), emit=1.0))


def car(kind, s):
    m = materials()
    paint = kit.material(f"{kind}_Paint", s.paint, rough=0.35, metal=0.2)
    trim = kit.material(f"{kind}_Trim", s.trim)
    body = kit.Part("Body")
    L, W = s.length, s.width
    body.box(paint, (W, L, s.deck - s.sill), (0, 0, (s.deck + s.sill) / 2))
    cl, off = L * s.cabin[0] * 0.55, L * s.cabin[1] * 0.3
    h = s.roof - s.deck
    body.box(m["glass"], (W * 0.86, cl, h * 0.85), (0, off, s.deck + h * 0.42),
             taper=(0.9, 0.8))
    body.box(paint, (W * 0.8, cl * 0.8, 0.07), (0, off, s.roof - 0.03))
    for y in (-L / 2, L / 2):
        body.box(trim, (W * 1.02, 0.12, 0.2), (0, y, s.sill + 0.12))
    for x in (-W * 0.36, W * 0.36):
        body.box(m["head"], (0.3, 0.05, 0.12), (x, -L / 2 - 0.01, s.deck - 0.15))
        body.box(m["tail"], (0.3, 0.05, 0.12), (x, L / 2 + 0.01, s.deck - 0.15))
    if s.stripe:
        stripe = kit.material(f"{kind}_Stripe", s.stripe, rough=0.35)
        body.box(stripe, (W + 0.02, L * 0.7, 0.18), (0, 0, (s.deck + s.sill) / 2))
    if s.spoiler:
        body.box(trim, (W * 0.9, 0.25, 0.05), (0, L / 2 - 0.2, s.deck + 0.32))
        for x in (-W * 0.35, W * 0.35):
            body.box(trim, (0.06, 0.1, 0.3), (x, L / 2 - 0.2, s.deck + 0.15))
    body.build()
    wheels(s.wheel_x, s.wheel_z, s.wheel_r, m)
    return body


def wheels(x, z, r, m, names=WHEELS, width=0.26, parent=None):
    for name, (gx, gz) in zip(names, ((-x, z), (x, z), (-x, -z), (x, -z))):
        w = kit.Part(name)
        w.cylinder(m["tyre"], r, width, rot=(0, 90, 0), segments=10)
        w.cylinder(m["hub"], r * 0.55, width + 0.02, rot=(0, 90, 0), segments=6)
        w.build(parent=parent, loc=kit.game(gx, r, gz))


def light_bar(at, width=1.3):
    """The roof's light bar: a dark base with the nodes LightRed (left) and LightBlue."""
    bar = kit.Part("LightBar")
    bar.box(kit.material("LightBarBase", (0.1, 0.1, 0.1)), (width, 0.3, 0.06), (0, 0, 0))
    bar = bar.build(loc=at)
    half_width = width / 2 - 0.05
    for name, x, rgb in (("LightRed", -1, (1.0, 0.05, 0.05)), ("LightBlue", 1, (0.1, 0.3, 1.0))):
        half = kit.Part(name)
        half.box(kit.material(name, rgb, emit=4.0), (half_width, 0.26, 0.14), (0, 0, 0))
        half.build(parent=bar, loc=(x * half_width / 2, 0, 0.09))
    return bar


def bus(kind, paint_rgb, band_rgb, length=11.0, width=2.5, height=3.1):
    m = materials()
    paint = kit.material(f"{kind}_Paint", paint_rgb, rough=0.4)
    band = kit.material(f"{kind}_Band", band_rgb, rough=0.4)
    dark = kit.material(f"{kind}_Trim", (0.12, 0.12, 0.12))
    body = kit.Part("Body")
    body.box(paint, (width, length, height - 0.35), (0, 0, 0.35 + (height - 0.35) / 2))
    body.box(band, (width + 0.02, length + 0.02, 0.3), (0, 0, 1.1))
    body.box(dark, (width * 0.9, length * 0.9, 0.12), (0, 0, height + 0.06))
    windows = int(length / 1.6)
    for i in range(windows):
        y = -length / 2 + 2.0 + i * (length - 2.6) / windows
        for x in (-width / 2 - 0.02, width / 2 + 0.02):
            body.box(m["glass"], (0.05, 1.1, 1.0), (x, y, 2.1))
    body.box(m["glass"], (width * 0.85, 0.05, 1.3), (0, -length / 2 - 0.02, 2.0))  # windscreen
    body.box(m["glass"], (width * 0.7, 0.05, 0.8), (0, length / 2 + 0.02, 2.2))
    body.box(dark, (0.05, 1.0, 2.0), (width / 2 + 0.03, -length / 2 + 1.2, 1.35))  # door
    for x in (-width * 0.36, width * 0.36):
        body.box(m["head"], (0.35, 0.05, 0.15), (x, -length / 2 - 0.02, 0.75))
        body.box(m["tail"], (0.3, 0.05, 0.2), (x, length / 2 + 0.02, 0.75))
    body.build()
    wheels(width / 2 - 0.2, length / 2 - 2.0, 0.5, m, width=0.3)
    return body
