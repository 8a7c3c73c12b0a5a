"""The horse: one model for the three mounts. The coat is its own material, "Coat", so each
mount recolours it; Saddle1 to Saddle3 are the saddles the mounts show, one at a time."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import horse_rig, kit  # noqa: E402

kit.reset()
skeleton = horse_rig.build()
horse_rig.add_clips(skeleton)
kit.export()
