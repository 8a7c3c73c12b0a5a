"""The jewellery shop: a two-storey cream shop with gold sign, purple awning and a big
diamond over the door."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import city, kit  # noqa: E402

kit.reset()
p = kit.Part("JewelleryShop")
wall = kit.material("ShopWall", (0.92, 0.86, 0.72))
gold = kit.material("Gold", (1.0, 0.78, 0.2), emit=0.6, rough=0.3, metal=0.8)
h = city.block(p, wall, 12, 9, 2, front=2.0, windows=4, shop=True)
city.shopfront(p, 2.0, 12, kit.material("Awning", (0.45, 0.1, 0.55)), gold)
city.door(p, kit.material("ShopDoor", (0.2, 0.1, 0.05)), front=2.0)
p.sphere(kit.material("Diamond", (0.6, 0.95, 1.0), emit=1.0, rough=0.1), 0.8,
         (0, 1.9, h + 1.3), scale=(1, 0.4, 1.3), segments=6, rings=3)
p.box(gold, (0.2, 0.2, 0.6), (0, 1.9, h + 0.3))
p.build()
kit.export()
