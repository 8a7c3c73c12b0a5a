"""The chained load of the construction site: a 3 m crate of bricks (node Load, centred on
the origin as its collider is) hanging from a chain (node Chain) of links and a hook up to
10 m; when the chain breaks, hide Chain."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit  # noqa: E402

kit.reset()
steel = kit.material("ChainSteel", (0.35, 0.35, 0.37), rough=0.3, metal=0.8)
load = kit.Part("Load")
load.box(kit.material("Bricks", (0.7, 0.32, 0.2)), (2.9, 2.9, 2.9), (0, 0, 0))
load.box(kit.material("Pallet", (0.55, 0.4, 0.22)), (3.0, 3.0, 0.2), (0, 0, -1.4))
for x in (-1.0, 1.0):
    load.box(steel, (0.08, 3.0, 3.0), (x, 0, 0))
load.build()
chain = kit.Part("Chain")
top, links = 10.0, 16
for i in range(links):
    z = 1.5 + (top - 1.5) * (i + 0.5) / links
    size = (0.1, 0.35, 0.5) if i % 2 == 0 else (0.35, 0.1, 0.5)
    chain.box(steel, size, (0, 0, z))
chain.box(steel, (0.5, 0.15, 0.15), (0, 0, 1.55))
chain.box(kit.material("HookYellow", (0.95, 0.7, 0.05)), (0.5, 0.5, 0.6), (0, 0, top + 0.3))
chain.build()
kit.export()
