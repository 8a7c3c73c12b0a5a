#!/usr/bin/env python3
"""Checks the exported models against what the game and the renderer look up in them: the
clips each kind must have, the nodes the game moves by name, and the budgets (triangles,
bytes). Exits 1 and names every problem; models without an entry only get the budgets."""
import glob
import os
import sys

from inspect_glb import summary

HUMAN = ["Idle", "Walk", "Run", "Shoot", "Aim", "Hit", "Death", "Crouch", "CrouchShoot"]
WHEELS = ["WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"]
EXPECT = {
    "officer": (HUMAN + ["Ride", "RideAim", "RideShoot"], ["Muzzle"]),
    "soldier_standing": (HUMAN + ["RideBike"], ["Muzzle"]),
    "soldier_crouching": (HUMAN, ["Muzzle"]),
    "soldier_flanker": (HUMAN, ["Muzzle"]),
    "ai_gunman": (HUMAN, ["Muzzle"]),
    "target_gangster": (HUMAN, ["Muzzle"]),
    "horse": (["Idle", "Walk", "Trot", "Gallop"], ["Saddle1", "Saddle2", "Saddle3"]),
    "police_car": ([], WHEELS + ["LightRed", "LightBlue", "SirenLeft", "SirenRight"]),
    "traffic_car": ([], WHEELS),
    "gangster_car": ([], WHEELS),
    "racing_car": ([], WHEELS),
    "bus": ([], WHEELS),
    "police_bus": ([], WHEELS + ["LightRed", "LightBlue"]),
    "tram": ([], ["BogieFront", "BogieRear"]),
    "construction_machine": (["Drill"], [
        "Cutter", "CutterMainBody", "CutterHand", "CutterTool", "Hammer", "HammerMainBody",
        "HammerHand", "HammerTool", "Excavator", "ExcavatorMainBody", "ExcavatorHand",
        "ExcavatorTool", "ExcavatorScoop", "Truck", "TruckBasket", "Drill", "DrillBit"]),
    "fork_lifter": ([], ["Fork"]),
    "direction_sign": ([], ["Arrow1", "Arrow2", "Arrow3"]),
    "barrier_pole": (["Raise", "Lower"], ["Pole"]),
    "circling_prop": (["Fly"], ["Rotor", "TailRotor"]),
    "land_mine": ([], ["Explosion"]),
    "chain": ([], ["Load"]),
}
MATERIALS = {"horse": ["Coat"]}
MAX_TRIANGLES, MAX_BYTES = 3000, 400_000
TILES = {"ground", "street", "river"}  # few triangles each, drawn many times


def problems(path):
    name = os.path.splitext(os.path.basename(path))[0]
    info = summary(path)
    clips, nodes = set(info["clips"]), set(info["nodes"])
    want_clips, want_nodes = EXPECT.get(name, ([], []))
    out = [f"{name}: no clip \"{c}\"" for c in want_clips if c not in clips]
    out += [f"{name}: no node \"{n}\"" for n in want_nodes if n not in nodes]
    out += [f"{name}: no material \"{m}\"" for m in MATERIALS.get(name, [])
            if m not in info["materials"]]
    out += [f"{name}: clip \"{c}\" is empty" for c, length in info["clips"].items()
            if length <= 0]
    if info["triangles"] > MAX_TRIANGLES or (name in TILES and info["triangles"] > 500):
        out.append(f"{name}: {info['triangles']} triangles")
    if info["bytes"] > MAX_BYTES:
        out.append(f"{name}: {info['bytes']} bytes")
    if name not in TILES and info["triangles"] < 8:
        out.append(f"{name}: only {info['triangles']} triangles")
    return out


def main(folder):
    found = sorted(glob.glob(os.path.join(folder, "*.glb")))
    names = {os.path.splitext(os.path.basename(p))[0] for p in found}
    errors = [f"{n}: model missing" for n in EXPECT if n not in names]
    for path in found:
        errors += problems(path)
    for e in errors:
        print(e, file=sys.stderr)
    print(f"checked {len(found)} models, {len(errors)} problems")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else
                  os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")))
