#!/usr/bin/env python3
"""Prints what a .glb holds: triangles, nodes, materials and clips (with their lengths)."""
import json
import struct
import sys


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, _version, _length = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67:
        raise ValueError(f"{path}: not a binary glTF file")
    chunk_length, _chunk_type = struct.unpack_from("<II", data, 12)
    return json.loads(data[20:20 + chunk_length]), len(data)


def triangles(doc):
    total = 0
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            acc = doc["accessors"][prim["indices"]] if "indices" in prim else \
                doc["accessors"][prim["attributes"]["POSITION"]]
            total += acc["count"] // 3
    return total


def clips(doc):
    out = {}
    for anim in doc.get("animations", []):
        length = 0.0
        for channel in anim["channels"]:
            sampler = anim["samplers"][channel["sampler"]]
            length = max(length, doc["accessors"][sampler["input"]]["max"][0])
        out[anim["name"]] = round(length, 3)
    return out


def summary(path):
    doc, size = read(path)
    joints = {j for skin in doc.get("skins", []) for j in skin["joints"]}
    return {"file": path, "bytes": size, "triangles": triangles(doc),
            "nodes": [n.get("name", "") for n in doc.get("nodes", [])],
            "bones": [doc["nodes"][j].get("name", "") for j in sorted(joints)],
            "materials": [m.get("name", "") for m in doc.get("materials", [])],
            "clips": clips(doc)}


if __name__ == "__main__":
    for arg in sys.argv[1:]:
        print(json.dumps(summary(arg)))
