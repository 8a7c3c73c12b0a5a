"""The standing rifleman: red jacket, black beanie, rifle. The thieves of the bike chase are
riflemen too, so he also sits a motorbike ("RideBike")."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib.humanoid import Outfit, make  # noqa: E402

make("Rifleman", Outfit(
    skin=(0.75, 0.55, 0.4), top=(0.75, 0.08, 0.06), legs=(0.12, 0.12, 0.14),
    shoes=(0.25, 0.15, 0.08), hat="beanie", hat_colour=(0.04, 0.04, 0.04), weapon="rifle",
    extras=["belt"], extra_colour=(0.2, 0.12, 0.06)), bike=True)
