"""The crouching gangster behind cover: mustard jacket, red bandana, pack, rifle."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib.humanoid import Outfit, make  # noqa: E402

make("Croucher", Outfit(
    skin=(0.6, 0.42, 0.3), top=(0.85, 0.62, 0.1), legs=(0.3, 0.22, 0.12),
    shoes=(0.1, 0.08, 0.06), hat="bandana", hat_colour=(0.8, 0.05, 0.05), weapon="rifle",
    extras=["pack"], extra_colour=(0.25, 0.3, 0.15)))
