"""The direction arrow that turns toward the active destination: it points along the game's
+Z, its origin at its middle (the point it turns about)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit  # noqa: E402

kit.reset()
fill = kit.material("ArrowFill", (0.1, 1.0, 0.25), emit=2.5)
edge = kit.material("ArrowEdge", (0.02, 0.3, 0.05))
p = kit.Part("Arrow")
p.box(fill, (0.35, 0.9, 0.2), kit.game(0, 0, -0.35))
p.box(edge, (0.41, 0.92, 0.12), kit.game(0, 0, -0.35))
head = [kit.game(-0.6, 0, 0.1), kit.game(0.6, 0, 0.1), kit.game(0, 0, 0.9)]
for z, mat in ((0.1, fill), (-0.1, fill)):
    pts = [(x, y, z) for x, y, _ in head]
    p.quad(mat, list(reversed(pts)) if z > 0 else pts)
for a, b in ((0, 1), (1, 2), (2, 0)):
    pa, pb = head[a], head[b]
    p.quad(edge, [(pb[0], pb[1], -0.1), (pa[0], pa[1], -0.1), (pa[0], pa[1], 0.1),
                  (pb[0], pb[1], 0.1)])
p.build()
kit.export()
