"""Horse body, skeleton and gaits. The saddle's top is at SEAT_HEIGHT, where the officer's
"Ride" clip seats him."""
from . import humanoid, kit, rig

SEAT_HEIGHT = humanoid.SEAT_HEIGHT
LEG_X, FRONT_Y, HIND_Y, BELLY, HOCK = 0.17, -0.62, 0.62, 1.0, 0.55

BONES = [("Torso", (0, 0, 1.2), (0, 0, 1.45), None, True),
         ("Neck", (0, -0.8, 1.4), (0, -1.12, 1.95), "Torso", True),
         ("Head", (0, -1.12, 1.95), (0, -1.45, 1.62), "Neck", True),
         ("Tail", (0, 0.88, 1.42), (0, 1.05, 0.85), "Torso", True)]
for _side, _x in (("L", -LEG_X), ("R", LEG_X)):
    for _leg, _y in (("Front", FRONT_Y), ("Hind", HIND_Y)):
        BONES.append((f"{_leg}Leg_{_side}", (_x, _y, BELLY), (_x, _y, HOCK), "Torso", True))
        BONES.append((f"{_leg}Shin_{_side}", (_x, _y, HOCK), (_x, _y, 0.08),
                      f"{_leg}Leg_{_side}", True))


def build():
    coat = kit.material("Coat", (0.45, 0.28, 0.15))
    mane = kit.material("Mane", (0.08, 0.06, 0.05))
    hoof = dark = mane  # hooves and eyes share the mane's near-black: one draw call less each
    strap = kit.material("Bridle", (0.15, 0.08, 0.04))
    skeleton = rig.armature("Skeleton", BONES)

    p = kit.Part("Body")
    p.box(coat, (0.56, 1.7, 0.58), (0, 0, 1.21), group="Torso", taper=(0.92, 0.95))
    p.box(coat, (0.5, 0.5, 0.5), (0, -0.78, 1.25), group="Torso", taper=(0.85, 0.8))  # chest
    p.box(coat, (0.54, 0.45, 0.5), (0, 0.72, 1.26), group="Torso", taper=(0.85, 0.8))  # rump
    p.between(coat, 0.19, (0, -0.78, 1.3), (0, -1.12, 1.95), segments=6, top=0.13,
              group="Neck")
    p.box(mane, (0.07, 0.5, 0.14), (0, -0.9, 1.78), rot=(-58, 0, 0), group="Neck")
    p.box(coat, (0.24, 0.3, 0.28), (0, -1.16, 1.93), group="Head")
    p.box(coat, (0.19, 0.56, 0.2), (0, -1.34, 1.75), rot=(45, 0, 0), group="Head")
    p.box(strap, (0.21, 0.07, 0.22), (0, -1.44, 1.65), rot=(45, 0, 0), group="Head")
    for x in (-0.07, 0.07):
        p.cylinder(coat, 0.035, 0.14, (x, -1.12, 2.1), segments=4, top=0.005, group="Head")
        p.box(dark, (0.02, 0.05, 0.04), (x * 1.6, -1.25, 1.94), group="Head")
    p.between(mane, 0.1, (0, 0.88, 1.42), (0, 1.05, 0.8), segments=5, top=0.05, group="Tail")
    for side, x in (("L", -LEG_X), ("R", LEG_X)):
        for leg, y in (("Front", FRONT_Y), ("Hind", HIND_Y)):
            p.between(coat, 0.12 if leg == "Front" else 0.15, (x, y, BELLY + 0.2),
                      (x, y, HOCK), segments=6, top=0.065, group=f"{leg}Leg_{side}")
            p.between(coat, 0.05, (x, y, HOCK), (x, y, 0.1), segments=6,
                      group=f"{leg}Shin_{side}")
            p.box(hoof, (0.12, 0.14, 0.1), (x, y - 0.01, 0.05), group=f"{leg}Shin_{side}")
    rig.skin(p.build(), skeleton)

    seat = SEAT_HEIGHT
    looks = [((0.35, 0.18, 0.08), (0.7, 0.1, 0.1)), ((0.05, 0.05, 0.05), (0.1, 0.2, 0.6)),
             ((0.6, 0.45, 0.25), (0.15, 0.45, 0.2))]
    for i, (leather, cloth) in enumerate(looks, start=1):
        s = kit.Part(f"Saddle{i}")
        lm, cm = kit.material(f"Saddle{i}", leather), kit.material(f"SaddleCloth{i}", cloth)
        s.box(cm, (0.62, 0.62, 0.03), (0, 0, -0.07))
        s.box(lm, (0.46, 0.5, 0.06), (0, 0, -0.03))
        s.box(lm, (0.3, 0.08, 0.1), (0, -0.24, 0.01))   # pommel
        s.box(lm, (0.4, 0.08, 0.09), (0, 0.24, 0.0))    # cantle
        for x in (-0.3, 0.3):
            s.box(strap, (0.02, 0.04, 0.45), (x, 0, -0.3))
            s.box(hoof, (0.08, 0.1, 0.03), (x, 0, -0.53))
        obj = s.build(loc=(0, -0.1, seat))
        rig.attach(obj, skeleton, "Torso")
    return skeleton


def _legs(t, swing, bend, phases):
    pose = {}
    for name, phase in phases.items():
        pose[name] = (swing * rig.wave(t, phase), 0, 0)
        lift = max(0.0, -rig.wave(t, phase - 0.25))
        pose[name.replace("Leg", "Shin")] = (bend * lift, 0, 0)
    return pose


WALK = {"HindLeg_L": 0.0, "FrontLeg_L": 0.25, "HindLeg_R": 0.5, "FrontLeg_R": 0.75}
TROT = {"FrontLeg_L": 0.0, "HindLeg_R": 0.0, "FrontLeg_R": 0.5, "HindLeg_L": 0.5}
GALLOP = {"HindLeg_L": 0.0, "HindLeg_R": 0.1, "FrontLeg_L": 0.38, "FrontLeg_R": 0.48}


def _gait(swing, bend, phases, bob, nod, pitch=0.0):
    def pose_at(t):
        pose = _legs(t, swing, bend, phases)
        pose["Torso.loc"] = (0, bob * abs(rig.wave(t)), 0)
        pose["Torso"] = (pitch * rig.wave(t, 0.1), 0, 0)
        pose["Neck"] = (nod * rig.wave(t * 2 if not pitch else t, 0.2), 0, 0)
        pose["Tail"] = (-10 - 2 * bob * 100, 0, 8 * rig.wave(t))
        return pose
    return pose_at


def add_clips(skeleton):
    rig.cycle(skeleton, "Idle", 72, lambda t: {
        "Neck": (6 + 4 * rig.wave(t), 0, 0), "Head": (0, 6 * rig.wave(t, 0.3), 0),
        "Tail": (0, 0, 18 * rig.wave(t * 2)), "Torso.loc": (0, 0.01 * rig.wave(t), 0)}, step=3)
    rig.cycle(skeleton, "Walk", 28, _gait(18, 40, WALK, 0.02, 4))
    rig.cycle(skeleton, "Trot", 16, _gait(26, 60, TROT, 0.05, 5))
    rig.cycle(skeleton, "Gallop", 12, _gait(40, 75, GALLOP, 0.1, 10, pitch=6), step=1)
    rig.finish(skeleton, "Idle")
