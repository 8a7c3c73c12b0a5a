"""Buildings of the district. A building stands behind its origin: the origin is the spot on
the ground in front of its door, the front faces the game's +Z (Blender's -Y) and the walls
go back from there."""
from . import kit

FLOOR = 3.5


def glass():
    return kit.material("Window", (0.12, 0.18, 0.25), rough=0.15, metal=0.4)


def block(p, wall, width, depth, floors, front=1.0, windows=3, roof=None, window_mat=None,
          shop=False):
    """A box of `floors` storeys whose front face lies `front` metres behind the origin,
    with `windows` windows a storey on the front and back and fewer on the sides; a `shop`
    leaves the ground floor's front for a shopfront."""
    height = floors * FLOOR
    cy = front + depth / 2
    p.box(wall, (width, depth, height), (0, cy, height / 2))
    p.box(roof or kit.material("Roof", (0.3, 0.3, 0.32)), (width + 0.3, depth + 0.3, 0.3),
          (0, cy, height + 0.15))
    win = window_mat or glass()
    for floor in range(floors):
        z = floor * FLOOR + FLOOR * 0.55
        for i in range(windows):
            x = (i + 0.5) * width / windows - width / 2
            for y in (front - 0.05, front + depth + 0.05)[1 if shop and floor == 0 else 0:]:
                p.box(win, (width / windows * 0.5, 0.12, FLOOR * 0.45), (x, y, z))
        side = max(1, int(depth / 4))
        for i in range(side):
            y = front + (i + 0.5) * depth / side
            for x in (-width / 2 - 0.05, width / 2 + 0.05):
                p.box(win, (0.12, depth / side * 0.5, FLOOR * 0.45), (x, y, z))
    return height


def door(p, mat, x=0.0, front=1.0, width=1.4, height=2.4):
    p.box(mat, (width, 0.15, height), (x, front - 0.05, height / 2))


def shopfront(p, front, width, awning, sign, sign_glow=0.0):
    """A ground floor of display glass under an awning and a sign board."""
    pane = (width * 0.8 - 2.0) / 2
    for x in (-1 - pane / 2, 1 + pane / 2):  # either side of the door
        p.box(glass(), (pane, 0.14, 2.2), (x, front - 0.06, 1.5))
    p.box(awning, (width * 0.9, 1.6, 0.12), (0, front - 0.8, 3.1), rot=(-12, 0, 0))
    p.box(kit.material(sign.name + "_Board", (0.1, 0.08, 0.06)), (width * 0.6, 0.2, 0.9),
          (0, front - 0.1, 4.1))
    p.box(sign, (width * 0.5, 0.1, 0.6), (0, front - 0.22, 4.1))


def gable_roof(p, mat, width, depth, base, rise, front=1.0, overhang=0.4):
    """A pitched roof over a `width` x `depth` block whose walls end at height `base`; the
    ridge runs from front to back."""
    w, y0, y1 = width / 2 + overhang, front - overhang, front + depth + overhang
    top = base + rise
    for sx in (-1, 1):  # the two slopes
        quad = [(sx * w, y0, base), (0, y0, top), (0, y1, top), (sx * w, y1, base)]
        p.quad(mat, quad if sx < 0 else list(reversed(quad)))
        p.quad(mat, list(reversed(quad)) if sx < 0 else quad)  # underside
    wall = (-width / 2, width / 2)
    for y, flip in ((front, False), (front + depth, True)):  # gable ends
        tri = [(wall[0], y, base), (wall[1], y, base), (0, y, top - rise * overhang / w)]
        p.quad(mat, list(reversed(tri)) if flip else tri)


def fence(p, mat, a, b, height=1.6, post_every=2.5, rails=2):
    """Posts and rails from point `a` to point `b` on the ground (Blender x, y)."""
    from mathutils import Vector
    a, b = Vector((*a, 0)), Vector((*b, 0))
    n = max(1, round((b - a).length / post_every))
    for i in range(n + 1):
        c = a.lerp(b, i / n)
        p.box(mat, (0.15, 0.15, height), (c.x, c.y, height / 2))
    for r in range(rails):
        z = height * (0.35 + 0.5 * r / max(1, rails - 1))
        p.between(mat, 0.05, (a.x, a.y, z), (b.x, b.y, z), segments=4)


def pillar(p, mat, x, y, height, size=0.4):
    p.box(mat, (size, size, height), (x, y, height / 2))
