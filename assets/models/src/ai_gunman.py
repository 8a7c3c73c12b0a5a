"""The gunman who walks up to the player: black suit, white shirt, red tie, fedora, pistol."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib.humanoid import Outfit, make  # noqa: E402

make("Gunman", Outfit(
    skin=(0.8, 0.62, 0.48), top=(0.05, 0.05, 0.06), legs=(0.05, 0.05, 0.06),
    shoes=(0.3, 0.15, 0.08), hat="fedora", hat_colour=(0.1, 0.1, 0.1), weapon="pistol",
    extras=["vest", "tie"], extra_colour=(0.85, 0.1, 0.1), bulk=1.1))
