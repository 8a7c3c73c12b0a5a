"""The mounted police officer: navy uniform, peaked cap, pistol; rides with the "Ride" clip."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib.humanoid import Outfit, make  # noqa: E402

make("Officer", Outfit(
    skin=(0.85, 0.65, 0.5), top=(0.08, 0.12, 0.35), legs=(0.06, 0.08, 0.22),
    shoes=(0.02, 0.02, 0.02), hat="cap", hat_colour=(0.06, 0.09, 0.28), weapon="pistol",
    extras=["belt", "badge", "shoulders"], extra_colour=(0.95, 0.95, 0.95)), ride=True)
