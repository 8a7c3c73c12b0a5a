"""The lookout with the health bar: lime shirt, white trousers, wide straw hat."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib.humanoid import Outfit, make  # noqa: E402

make("Lookout", Outfit(
    skin=(0.7, 0.5, 0.35), top=(0.45, 0.85, 0.1), legs=(0.9, 0.88, 0.8),
    shoes=(0.3, 0.2, 0.1), hat="wide", hat_colour=(0.9, 0.78, 0.4), weapon="pistol",
    extras=["belt"], extra_colour=(0.3, 0.18, 0.08)))
