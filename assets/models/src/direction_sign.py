"""The three-arrow road sign: a board on two posts and three arrows, Arrow1 to Arrow3, where
its template puts them; the game lights one arrow at a time by showing its node."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import kit  # noqa: E402

kit.reset()
board = kit.Part("Board")
post = kit.material("SignPost", (0.4, 0.4, 0.42), metal=0.5)
for x in (-1.5, 1.5):
    board.box(post, (0.12, 0.12, 2.4), (x, 0.1, 1.2))
board.box(kit.material("SignBoard", (0.05, 0.05, 0.06)), (3.4, 0.1, 0.9), (0, 0.05, 2.0))
board.build()
glow = kit.material("SignArrow", (1.0, 0.6, 0.05), emit=3.0)
for i, x in enumerate((-1, 0, 1), start=1):
    arrow = kit.Part(f"Arrow{i}")
    arrow.box(glow, (0.4, 0.05, 0.14), (-0.05, 0, 0))
    head = [(0.1, -0.03, -0.28), (0.1, -0.03, 0.28), (0.4, -0.03, 0.0)]
    arrow.quad(glow, list(reversed(head)))  # facing the road
    arrow.quad(glow, [(x, 0.03, z) for x, _, z in head])
    arrow.build(loc=kit.game(x, 2, 0))
kit.export()
