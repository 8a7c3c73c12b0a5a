"""The people of the game: one 1.8 m skeleton, an outfit per kind, and the shared clips."""
from dataclasses import dataclass, field

from . import kit, rig

HIP, CHEST, NECK, SHOULDER_X, ELBOW, WRIST = 0.95, 1.45, 1.5, 0.25, 1.14, 0.88
LEG_X, KNEE, ANKLE = 0.1, 0.5, 0.08

BONES = [
    ("Hips", (0, 0, HIP), (0, 0, 1.1), None, True),
    ("Spine", (0, 0, 1.1), (0, 0, CHEST), "Hips", True),
    ("Head", (0, 0, NECK), (0, 0, 1.78), "Spine", True),
    ("UpperArm_L", (-SHOULDER_X, 0, 1.42), (-SHOULDER_X, 0, ELBOW), "Spine", True),
    ("ForeArm_L", (-SHOULDER_X, 0, ELBOW), (-SHOULDER_X, 0, WRIST), "UpperArm_L", True),
    ("UpperArm_R", (SHOULDER_X, 0, 1.42), (SHOULDER_X, 0, ELBOW), "Spine", True),
    ("ForeArm_R", (SHOULDER_X, 0, ELBOW), (SHOULDER_X, 0, WRIST), "UpperArm_R", True),
    ("Thigh_L", (-LEG_X, 0, 0.92), (-LEG_X, 0, KNEE), "Hips", True),
    ("Shin_L", (-LEG_X, 0, KNEE), (-LEG_X, 0, ANKLE), "Thigh_L", True),
    ("Thigh_R", (LEG_X, 0, 0.92), (LEG_X, 0, KNEE), "Hips", True),
    ("Shin_R", (LEG_X, 0, KNEE), (LEG_X, 0, ANKLE), "Thigh_R", True),
]


@dataclass
class Outfit:
    skin: tuple = (0.80, 0.60, 0.45)
    top: tuple = (0.2, 0.2, 0.2)        # jacket or shirt
    sleeves: tuple = None               # defaults to the top
    legs: tuple = (0.1, 0.1, 0.12)
    shoes: tuple = (0.05, 0.05, 0.05)
    hat: str = "none"                   # cap, beanie, fedora, bandana, backcap, wide
    hat_colour: tuple = (0.05, 0.05, 0.05)
    weapon: str = "rifle"               # rifle or pistol
    extras: list = field(default_factory=list)  # belt, vest, badge, tie, scarf
    extra_colour: tuple = (0.9, 0.9, 0.9)
    bulk: float = 1.0                   # torso width factor


def _mats(kind, o):
    """Few materials: each is a draw call per character. Eyes, the cap's peak and the gun
    share the dark gun metal."""
    m = lambda part, rgb, **kw: kit.material(f"{kind}_{part}", rgb, **kw)
    top = m("Top", o.top)
    gun = kit.material("GunMetal", (0.06, 0.06, 0.07), rough=0.4, metal=0.5)
    return dict(skin=m("Skin", o.skin), top=top,
                sleeves=m("Sleeves", o.sleeves) if o.sleeves else top, legs=m("Legs", o.legs),
                shoes=m("Shoes", o.shoes), hat=m("Hat", o.hat_colour),
                extra=m("Trim", o.extra_colour), gun=gun, wood=gun, eyes=gun)


def _body(p, o, m):
    w = 0.42 * o.bulk
    p.box(m["legs"], (0.34, 0.22, 0.2), (0, 0, HIP), group="Hips")
    p.box(m["top"], (w, 0.24, 0.4), (0, 0, 1.26), group="Spine", taper=(1.05, 0.95))
    p.cylinder(m["skin"], 0.06, 0.1, (0, 0, 1.5), group="Head", segments=6)
    p.box(m["skin"], (0.21, 0.23, 0.25), (0, -0.01, 1.65), group="Head")
    for x in (-0.05, 0.05):
        p.box(m["eyes"], (0.035, 0.01, 0.03), (x, -0.126, 1.67), group="Head")
    p.box(m["skin"], (0.04, 0.04, 0.05), (0, -0.135, 1.63), group="Head")  # nose
    for side, x in (("L", -1), ("R", 1)):
        sx, lx = SHOULDER_X * x, LEG_X * x
        p.between(m["sleeves"], 0.065, (sx, 0, 1.44), (sx, 0, ELBOW - 0.02),
                  group=f"UpperArm_{side}")
        p.between(m["sleeves"], 0.055, (sx, 0, ELBOW), (sx, 0, WRIST + 0.02),
                  group=f"ForeArm_{side}")
        p.box(m["skin"], (0.08, 0.09, 0.1), (sx, 0, WRIST - 0.04), group=f"ForeArm_{side}")
        p.between(m["legs"], 0.085, (lx, 0, 0.95), (lx, 0, KNEE - 0.02), group=f"Thigh_{side}")
        p.between(m["legs"], 0.07, (lx, 0, KNEE), (lx, 0, ANKLE + 0.06), group=f"Shin_{side}")
        p.box(m["shoes"], (0.12, 0.26, 0.1), (lx, -0.05, 0.05), group=f"Shin_{side}")


def _hat(p, o, m):
    g = "Head"
    if o.hat == "cap":        # peaked police cap
        p.cylinder(m["hat"], 0.135, 0.1, (0, 0, 1.8), segments=10, group=g)
        p.cylinder(m["hat"], 0.15, 0.04, (0, 0, 1.86), segments=10, group=g)
        p.box(m["extra"], (0.24, 0.02, 0.03), (0, -0.135, 1.79), group=g)  # band
        p.box(m["gun"], (0.2, 0.1, 0.02),
              (0, -0.17, 1.76), rot=(-10, 0, 0), group=g)
    elif o.hat == "beanie":
        p.cylinder(m["hat"], 0.125, 0.14, (0, 0, 1.8), segments=8, top=0.09, group=g)
    elif o.hat == "fedora":
        p.cylinder(m["hat"], 0.22, 0.02, (0, 0, 1.78), segments=10, group=g)
        p.cylinder(m["hat"], 0.12, 0.14, (0, 0, 1.85), segments=8, top=0.1, group=g)
        p.cylinder(m["extra"], 0.122, 0.03, (0, 0, 1.8), segments=8, group=g)
    elif o.hat == "wide":     # wide straw hat
        p.cylinder(m["hat"], 0.3, 0.02, (0, 0, 1.78), segments=12, group=g)
        p.cylinder(m["hat"], 0.13, 0.12, (0, 0, 1.84), segments=10, top=0.06, group=g)
    elif o.hat == "bandana":
        p.box(m["hat"], (0.23, 0.25, 0.07), (0, -0.005, 1.74), group=g)
        p.box(m["hat"], (0.06, 0.04, 0.12), (0, 0.13, 1.68), rot=(20, 0, 0), group=g)
    elif o.hat == "backcap":  # cap worn backwards
        p.cylinder(m["hat"], 0.125, 0.08, (0, 0, 1.8), segments=8, group=g)
        p.box(m["hat"], (0.18, 0.12, 0.02), (0, 0.17, 1.77), group=g)


def _extras(p, o, m):
    for extra in o.extras:
        if extra == "belt":
            p.box(m["extra"], (0.36, 0.24, 0.05), (0, 0, 1.07), group="Hips")
        elif extra == "badge":
            p.box(kit.material("Badge", (1.0, 0.8, 0.2), rough=0.3, metal=0.8),
                  (0.06, 0.02, 0.07), (-0.1, -0.125, 1.36), group="Spine")
        elif extra == "vest":
            p.box(m["extra"], (0.44 * o.bulk, 0.27, 0.3), (0, 0, 1.29), group="Spine")
        elif extra == "tie":
            p.box(m["extra"], (0.05, 0.02, 0.26), (0, -0.125, 1.33), group="Spine")
        elif extra == "scarf":
            p.box(m["extra"], (0.22, 0.24, 0.08), (0, -0.01, 1.56), group="Head")
        elif extra == "shoulders":  # epaulettes of the uniform
            for x in (-0.19, 0.19):
                p.box(m["extra"], (0.1, 0.14, 0.03), (x, 0, 1.47), group="Spine")
        elif extra == "pack":
            p.box(m["extra"], (0.3, 0.14, 0.32), (0, 0.17, 1.28), group="Spine")


def _weapon(p, o, m):
    """The gun in the right hand, laid along the hanging forearm: it points forward whenever
    the forearm does. Returns the muzzle point in rest space."""
    x, g = SHOULDER_X, "ForeArm_R"
    if o.weapon == "pistol":
        p.box(m["gun"], (0.04, 0.05, 0.2), (x, 0, WRIST - 0.1), group=g)
        p.box(m["gun"], (0.035, 0.1, 0.05), (x, 0.04, WRIST - 0.02), group=g)
        return (x, 0, WRIST - 0.21)
    p.box(m["wood"], (0.05, 0.08, 0.3), (x, 0.0, WRIST + 0.12), group=g)      # stock
    p.box(m["gun"], (0.05, 0.07, 0.35), (x, 0.0, WRIST - 0.15), group=g)      # body
    p.box(m["gun"], (0.04, 0.08, 0.08), (x, 0.07, WRIST - 0.12), group=g)     # magazine
    p.cylinder(m["gun"], 0.015, 0.3, (x, 0.0, WRIST - 0.47), segments=6, group=g)
    return (x, 0, WRIST - 0.62)


def build(kind, outfit):
    m = _mats(kind, outfit)
    skeleton = rig.armature("Skeleton", BONES)
    body = kit.Part("Body")
    _body(body, outfit, m)
    _hat(body, outfit, m)
    _extras(body, outfit, m)
    muzzle = _weapon(body, outfit, m)
    rig.skin(body.build(), skeleton)
    rig.attach(kit.node("Muzzle", loc=muzzle), skeleton, "ForeArm_R")
    return skeleton


# Poses ---------------------------------------------------------------------------------------

HOLD = {"UpperArm_R": (-15, 0, 0), "ForeArm_R": (-75, 0, 0),
        "UpperArm_L": (-40, 0, -25), "ForeArm_L": (-55, 0, 0)}
AIM = {"UpperArm_R": (-85, 0, 0), "ForeArm_R": (0, 0, 0),
       "UpperArm_L": (-75, 0, -35), "ForeArm_L": (-25, 0, 0), "Head": (5, 0, 0)}
KNEEL = {"Hips.loc": (0, -0.42, 0), "Thigh_L": (-90, 0, 0), "Shin_L": (90, 0, 0),
         "Thigh_R": (-5, 0, 0), "Shin_R": (95, 0, 0), "Spine": (10, 0, 0)}


def merge(*poses):
    out = {}
    for pose in poses:
        out.update(pose)
    return out


def _stride(t, thigh, shin, bob, lean, arms):
    """A walking or running step cycle: the legs swing `thigh` degrees either way, a knee
    bends up to `shin` while its leg swings forward, the hips dip `bob` metres as the feet
    pass, and the gun arm sways a little against the left leg."""
    w = rig.wave
    arm_x, arm_y, arm_z = arms["UpperArm_R"]
    pose = dict(arms)
    pose.update({
        "Thigh_L": (thigh * w(t, 0.25), 0, 0), "Thigh_R": (thigh * w(t, 0.75), 0, 0),
        "Shin_L": (shin * max(0.0, w(t, 0.5)) + 5, 0, 0),
        "Shin_R": (shin * max(0.0, w(t, 0.0)) + 5, 0, 0),
        "Hips.loc": (0, bob * abs(w(t, 0.0)) - bob, 0), "Spine": (lean, w(t) * 4, 0),
        "UpperArm_R": (arm_x + thigh * 0.2 * w(t, 0.25), arm_y, arm_z),
    })
    return pose


def add_clips(skeleton, ride=False, bike=False):
    C = rig.cycle
    C(skeleton, "Idle", 48, lambda t: merge(HOLD, {"Spine": (2 * rig.wave(t), 0, 0),
                                                   "Head": (0, 8 * rig.wave(t, 0.1), 0)}))
    C(skeleton, "Walk", 24, lambda t: _stride(t, 25, 45, 0.03, 3, HOLD))
    C(skeleton, "Run", 16, lambda t: _stride(t, 45, 90, 0.07, 15, HOLD))
    C(skeleton, "Aim", 24, lambda t: merge(AIM, {"Spine": (0, 0, rig.wave(t) * 1.5)}))
    recoil = merge(AIM, {"UpperArm_R": (-100, 0, 0), "UpperArm_L": (-88, 0, -35),
                         "Spine": (-6, 0, 0), "Head": (0, 0, 0)})
    rig.clip(skeleton, "Shoot", [(0, AIM), (2, recoil), (6, AIM)])
    hit = merge(HOLD, {"Spine": (-22, 15, 0), "Head": (-20, 0, 0), "UpperArm_L": (-10, 0, 40),
                       "Hips.loc": (0, -0.04, -0.08)})
    rig.clip(skeleton, "Hit", [(0, HOLD), (3, hit), (10, HOLD)])
    slump = merge(HOLD, {"Spine": (-25, 0, 0), "Thigh_L": (-35, 0, 0), "Shin_L": (60, 0, 0),
                         "Thigh_R": (-20, 0, 0), "Shin_R": (50, 0, 0), "Hips.loc": (0, -0.2, 0),
                         "Head": (-20, 0, 0)})
    down = {"Hips": (-90, 0, 0), "Hips.loc": (0, -0.8, -0.45), "Spine": (-5, 0, 0),
            "UpperArm_L": (0, 0, 70), "UpperArm_R": (0, 0, -70), "ForeArm_L": (-10, 0, 0),
            "Head": (-10, 20, 0), "Thigh_L": (-5, 0, 12), "Thigh_R": (-5, 0, -12)}
    rig.clip(skeleton, "Death", [(0, HOLD), (6, slump), (16, down), (24, down)])
    C(skeleton, "Crouch", 48, lambda t: merge(KNEEL, HOLD,
                                              {"Head": (0, 10 * rig.wave(t), 0)}))
    kneel_aim = merge(KNEEL, AIM, {"Spine": (0, 0, 0)})
    kneel_recoil = merge(kneel_aim, {"UpperArm_R": (-100, 0, 0), "Spine": (-6, 0, 0)})
    rig.clip(skeleton, "CrouchShoot", [(0, kneel_aim), (2, kneel_recoil), (6, kneel_aim)])
    if ride:
        seated = lambda t: {"Hips.loc": (0, RIDE_LIFT + 0.02 * abs(rig.wave(t)), 0),
                            "Spine": (8 + 3 * rig.wave(t), 0, 0)}
        C(skeleton, "Ride", 24, lambda t: merge(RIDE, seated(t)))
        C(skeleton, "RideAim", 24, lambda t: merge(RIDE, AIM, seated(t)))
        ride_aim = merge(RIDE, AIM, seated(0))
        rig.clip(skeleton, "RideShoot", [(0, ride_aim), (2, merge(ride_aim, {
            "UpperArm_R": (-100, 0, 0), "Spine": (2, 0, 0)})), (6, ride_aim)])
    if bike:
        C(skeleton, "RideBike", 24, lambda t: merge(BIKE, {
            "Hips.loc": (0, BIKE_SEAT - 0.83 + 0.02 + 0.01 * rig.wave(t * 2), -0.42),
            "Head": (0, 6 * rig.wave(t), 0)}))
    rig.finish(skeleton, "Idle")


# Astride the motorbike: the seat is BIKE_SEAT above its origin and 0.42 m behind it.
BIKE_SEAT = 0.9
BIKE = {"Thigh_L": (-80, 0, 10), "Thigh_R": (-80, 0, -10), "Shin_L": (65, 0, 0),
        "Shin_R": (65, 0, 0), "Spine": (30, 0, 0), "Head": (-22, 0, 0),
        "UpperArm_L": (-62, 0, -8), "UpperArm_R": (-62, 0, 8),
        "ForeArm_L": (-8, 0, 0), "ForeArm_R": (-8, 0, 0)}

# Seated on the horse: the seat (the bottom of the hips, 0.83 m when standing) rises to the
# saddle at SEAT_HEIGHT above the rider's own origin, which is the horse's origin.
SEAT_HEIGHT = 1.55
RIDE_LIFT = SEAT_HEIGHT - 0.83 + 0.05
RIDE = {"Thigh_L": (-75, 0, 35), "Thigh_R": (-75, 0, -35), "Shin_L": (75, 0, 0),
        "Shin_R": (75, 0, 0), "UpperArm_L": (-30, 0, -10), "UpperArm_R": (-30, 0, 10),
        "ForeArm_L": (-55, 0, 0), "ForeArm_R": (-55, 0, 0)}


def make(kind, outfit, ride=False, bike=False):
    """The whole job of a character script: build, animate, export."""
    kit.reset()
    skeleton = build(kind, outfit)
    add_clips(skeleton, ride=ride, bike=bike)
    kit.export()
