"""Tidies an exported .glb: sorts its triangles (so that rebuilds give the same bytes), drops
animation channels that hold a node at its rest value for the whole clip (the exporter samples
every bone's translation, rotation and scale), then packs the binary buffer again without the
data nobody refers to any more."""
import json
import struct

COMPONENTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
REST = {"translation": [0, 0, 0], "rotation": [0, 0, 0, 1], "scale": [1, 1, 1]}


def _load(path):
    with open(path, "rb") as f:
        data = f.read()
    json_len = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20:20 + json_len])
    bin_at = 20 + json_len
    bin_len = struct.unpack_from("<I", data, bin_at)[0]
    return doc, data[bin_at + 8:bin_at + 8 + bin_len]


def _floats(doc, blob, index):
    acc = doc["accessors"][index]
    view = doc["bufferViews"][acc["bufferView"]]
    n = acc["count"] * COMPONENTS[acc["type"]]
    start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    values = struct.unpack_from(f"<{n}f", blob, start)
    width = COMPONENTS[acc["type"]]
    return [values[i:i + width] for i in range(0, n, width)]


def _at_rest(doc, blob, anim, channel):
    path = channel["target"]["path"]
    if path not in REST or anim["samplers"][channel["sampler"]].get("interpolation") == "CUBICSPLINE":
        return False
    rest = doc["nodes"][channel["target"]["node"]].get(path, REST[path])
    values = _floats(doc, blob, anim["samplers"][channel["sampler"]]["output"])
    if path == "rotation":  # q and -q are the same turn
        return all(min(max(abs(a - b) for a, b in zip(v, rest)),
                       max(abs(a + b) for a, b in zip(v, rest))) < 1e-4 for v in values)
    return all(max(abs(a - b) for a, b in zip(v, rest)) < 1e-4 for v in values)


def _drop_idle_channels(doc, blob):
    for anim in doc.get("animations", []):
        keep = [c for c in anim["channels"] if not _at_rest(doc, blob, anim, c)]
        anim["channels"] = keep or anim["channels"][:1]
        used = sorted({c["sampler"] for c in anim["channels"]})
        remap = {old: new for new, old in enumerate(used)}
        anim["samplers"] = [anim["samplers"][i] for i in used]
        for c in anim["channels"]:
            c["sampler"] = remap[c["sampler"]]


def _referenced_accessors(doc):
    used = set()
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            used.update(prim["attributes"].values())
            if "indices" in prim:
                used.add(prim["indices"])
            for target in prim.get("targets", []):
                used.update(target.values())
    for skin in doc.get("skins", []):
        if "inverseBindMatrices" in skin:
            used.add(skin["inverseBindMatrices"])
    for anim in doc.get("animations", []):
        for s in anim["samplers"]:
            used.update((s["input"], s["output"]))
    return used


def _walk_accessor_refs(doc, remap):
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            prim["attributes"] = {k: remap[v] for k, v in prim["attributes"].items()}
            if "indices" in prim:
                prim["indices"] = remap[prim["indices"]]
            prim["targets"] = [{k: remap[v] for k, v in t.items()} for t in prim.get("targets", [])]
            if not prim["targets"]:
                del prim["targets"]
    for skin in doc.get("skins", []):
        if "inverseBindMatrices" in skin:
            skin["inverseBindMatrices"] = remap[skin["inverseBindMatrices"]]
    for anim in doc.get("animations", []):
        for s in anim["samplers"]:
            s["input"], s["output"] = remap[s["input"]], remap[s["output"]]


def _repack(doc, blob):
    """Keeps the accessors still referred to, each with its own copy of its bytes."""
    used = sorted(_referenced_accessors(doc))
    remap = {old: new for new, old in enumerate(used)}
    out, views, accessors = bytearray(), [], []
    image_views = {img["bufferView"] for img in doc.get("images", []) if "bufferView" in img}
    if image_views:
        return blob  # embedded images would need their views kept; our models have none
    for old in used:
        acc = dict(doc["accessors"][old])
        view = doc["bufferViews"][acc["bufferView"]]
        start = view.get("byteOffset", 0)
        chunk = blob[start:start + view["byteLength"]]
        while len(out) % 4:
            out.append(0)
        new_view = {k: v for k, v in view.items() if k != "byteOffset"}
        new_view["byteOffset"] = len(out)
        out += chunk
        acc["bufferView"] = len(views)
        views.append(new_view)
        accessors.append(acc)
    doc["accessors"], doc["bufferViews"] = accessors, views
    _walk_accessor_refs(doc, remap)
    while len(out) % 4:
        out.append(0)
    doc["buffers"] = [{"byteLength": len(out)}]
    return bytes(out)


def _sort_triangles(doc, blob):
    """Writes each primitive's triangles in sorted order. The exporter's order changes from run
    to run; sorted, a rebuild of an unchanged script gives the same file."""
    formats = {5121: "B", 5123: "H", 5125: "I"}
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            if prim.get("mode", 4) != 4 or "indices" not in prim:
                continue
            acc = doc["accessors"][prim["indices"]]
            fmt = formats[acc["componentType"]]
            start = doc["bufferViews"][acc["bufferView"]].get("byteOffset", 0) + \
                acc.get("byteOffset", 0)
            n = acc["count"]
            values = struct.unpack_from(f"<{n}{fmt}", blob, start)
            tris = sorted(tuple(values[i:i + 3]) for i in range(0, n - n % 3, 3))
            struct.pack_into(f"<{n - n % 3}{fmt}", blob, start, *[v for t in tris for v in t])


def slim(path):
    doc, blob = _load(path)
    blob = bytearray(blob)
    _sort_triangles(doc, blob)
    _drop_idle_channels(doc, blob)
    blob = _repack(doc, blob)
    text = json.dumps(doc, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    total = 12 + 8 + len(text) + 8 + len(blob)
    with open(path, "wb") as f:
        f.write(struct.pack("<III", 0x46546C67, 2, total))
        f.write(struct.pack("<II", len(text), 0x4E4F534A) + text)
        f.write(struct.pack("<II", len(blob), 0x004E4942) + blob)
