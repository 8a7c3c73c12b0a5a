#!/usr/bin/env python3
"""Prints the README's table of models: size, triangles, nodes and clips of every .glb."""
import glob
import os
import sys

from inspect_glb import summary

def row(path):
    info = summary(path)
    name = os.path.splitext(os.path.basename(path))[0]
    nodes = [n for n in info["nodes"] if n not in info["bones"]]
    clips = ", ".join(f"{c} {t:g} s" for c, t in sorted(info["clips"].items()))
    rig = f" + {len(info['bones'])} bones" if info["bones"] else ""
    return (f"| {name} | {info['bytes'] // 1024} KB | {info['triangles']} | "
            f"{', '.join(nodes) or '-'}{rig} | {clips or '-'} |")


folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
print("| Model | Size | Triangles | Nodes | Clips |")
print("|---|---|---|---|---|")
for p in sorted(glob.glob(os.path.join(folder, "*.glb"))):
    print(row(p))
