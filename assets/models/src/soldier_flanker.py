"""The gangster who runs from cover to cover: purple tracksuit, white cap worn backwards."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib.humanoid import Outfit, make  # noqa: E402

make("Flanker", Outfit(
    skin=(0.7, 0.5, 0.38), top=(0.45, 0.1, 0.6), legs=(0.45, 0.1, 0.6),
    shoes=(0.95, 0.95, 0.95), hat="backcap", hat_colour=(0.95, 0.95, 0.95), weapon="rifle",
    extras=["scarf"], extra_colour=(0.95, 0.95, 0.95), bulk=0.92))
