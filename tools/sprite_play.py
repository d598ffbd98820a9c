"""Play-field sprites: tiles, buckets, pot, flower stages, water, rain, check."""

import math
import random

from sprite_draw import Canvas, mix, rgba, vgrad, over

# Rainy-garden palette.
TEAL_HI, TEAL, TEAL_LO, TEAL_EDGE = "#39c9cc", "#18a3ae", "#12889a", "#0a5f6e"
HELD_HI, HELD, HELD_RING = "#6fe3e0", "#22b9c0", "#ffd45e"
WOOD_HI, WOOD, WOOD_LO, WOOD_DARK = "#e0a266", "#c07a43", "#94562e", "#4a2a17"
HOOP, HOOP_HI = "#56636f", "#8d9aa6"
RUST_METAL, RUST_METAL_LO = "#7b8582", "#4f5957"
RUST, RUST_HI, RUST_DARK = "#a9582c", "#d4844a", "#5e2f1a"
CLAY_HI, CLAY, CLAY_LO = "#ec9866", "#c9663b", "#8f4527"
WATER, WATER_HI = "#4f9bd1", "#b7e2ff"
STEM, LEAF, LEAF_LO = "#3f8c46", "#62b95a", "#3d8a3f"
PETAL, PETAL_LO, HEART = "#f27aa2", "#c9517d", "#ffd35c"
SHADE = (10, 16, 26)

TILE = 120
CELL = 180
OPENING_BOTTOM = 150   # in a cell: where the front lip starts; a tile in it ends at 149


# ---------------------------------------------------------------- tiles

def _tile_face(c, box, r, hi, mid, lo, edge, depth):
    """A rounded tile with a darker rim below its face (its thickness)."""
    x0, y0, x1, y1 = box
    body = c.m_rrect(box, r)
    c.fill(body, edge)
    face = c.m_rrect((x0, y0, x1, y1 - depth), r)
    c.fill(face, vgrad(y0, y1 - depth, hi, lo))
    inner = c.m_rrect((x0 + 5, y0 + 4, x1 - 5, y0 + (y1 - y0) * 0.45), r - 5)
    c.fill(inner, vgrad(y0, y0 + (y1 - y0) * 0.45, (255, 255, 255, 70), (255, 255, 255, 0)))
    c.fill(c.m_sub(face, c.m_shift(face, 0, 2)), (255, 255, 255), 0.35)
    return body


def tile_frames():
    """0 falling, 1 sitting in a cell (its bottom hides behind the lip), 2 held."""
    falling = Canvas(TILE, TILE)
    m = falling.m_rrect((6, 6, 114, 116), 22)
    falling.shadow(m, 0, 2, 2.5, SHADE, 0.45)
    _tile_face(falling, (6, 6, 114, 116), 22, TEAL_HI, TEAL, TEAL_LO, TEAL_EDGE, 9)

    seated = Canvas(TILE, TILE)
    top = 34
    box = (0, top, 120, 150)             # runs past the frame; the lip hides the cut
    seated.shadow(seated.m_rrect(box, 20), 0, -3, 3, SHADE, 0.35)
    face = seated.m_rrect(box, 20)
    seated.fill(face, vgrad(top, 120, TEAL_HI, TEAL_LO))
    seated.fill(seated.m_rrect((5, top + 4, 115, top + 38), 15),
                vgrad(top, top + 38, (255, 255, 255, 70), (255, 255, 255, 0)))
    seated.fill(seated.m_sub(face, seated.m_shift(face, 0, 2)), (255, 255, 255), 0.35)
    seated.fill(face, vgrad(104, 120, (0, 0, 0, 0), (*SHADE, 110)))

    held = Canvas(TILE, TILE)
    m = held.m_rrect((8, 6, 112, 112), 22)
    held.shadow(m, 0, 6, 4, SHADE, 0.55)
    glow = held.m_blur(held.m_rrect((5, 3, 115, 115), 24), 2)
    held.fill(glow, HELD_RING, 0.9)
    _tile_face(held, (8, 6, 112, 112), 22, HELD_HI, HELD, TEAL, TEAL_EDGE, 8)
    return [falling.image(), seated.image(), held.image()]


# ---------------------------------------------------------------- buckets

def _staves(c, x0, x1, y0, y1, colour, alpha, step=28):
    x = x0 + step
    while x < x1 - 4:
        c.line([(x, y0), (x, y1)], 2, colour, alpha)
        x += step


def _tub(kind, filled):
    """A tub seen from above and in front: rim, dark inside, front wall."""
    c = Canvas(CELL, CELL)
    outer = c.m_rrect((6, 30, 174, 176), 24)
    c.fill(c.m_blur(c.m_shift(outer, 0, 4), 3), SHADE, 0.5)
    if kind == "wood":
        rim_fill, wall_top, wall_bottom = vgrad(30, 150, WOOD_HI, WOOD), WOOD, WOOD_LO
        inside_top, inside_bottom, band = "#6b3b20", WOOD_DARK, HOOP
    else:
        rim_fill, wall_top, wall_bottom = vgrad(30, 150, "#a28672", "#6f6c64"), RUST_METAL, RUST_METAL_LO
        inside_top, inside_bottom, band = "#4b4340", "#231b18", "#5a4a42"
    c.fill(outer, rim_fill)
    # inside: back wall lit from above, floor in shade
    opening = c.m_rrect((17, 40, 163, OPENING_BOTTOM + 10), 16)
    opening = c.m_and(opening, c.m_rrect((0, 0, 180, OPENING_BOTTOM), 0))
    c.fill(opening, vgrad(40, OPENING_BOTTOM, inside_top, inside_bottom))
    c.fill(c.m_and(opening, c.m_rrect((0, 40, 180, 48), 0)), SHADE, 0.35)
    if kind == "wood":
        _staves(c, 17, 163, 48, OPENING_BOTTOM, "#2e190d", 0.5)
    if filled:
        c.fill(c.m_and(opening, c.m_blur(c.m_rrect((32, 50, 148, 160), 16), 6)), SHADE, 0.45)
    # front wall below the lip
    wall = c.m_and(outer, c.m_rrect((0, OPENING_BOTTOM, 180, 180), 0))
    c.fill(wall, vgrad(OPENING_BOTTOM, 176, wall_top, wall_bottom))
    c.fill(c.m_and(outer, c.m_rrect((0, OPENING_BOTTOM, 180, OPENING_BOTTOM + 4), 0)),
           (255, 255, 255), 0.35)
    c.fill(c.m_and(wall, c.m_rrect((0, 160, 180, 168), 0)), band)
    c.fill(c.m_and(wall, c.m_rrect((0, 160, 180, 162), 0)), (255, 255, 255), 0.25)
    if kind == "wood":
        _staves(c, 6, 174, OPENING_BOTTOM + 4, 174, "#4a2813", 0.55, 24)
        for side in (0, 1):   # hoop on the rim's sides
            x = 6 if side == 0 else 168
            c.fill(c.m_and(outer, c.m_rrect((x, 60, x + 6, 140), 2)), HOOP, 0.9)
    else:
        _rust(c, outer)
    # rim edge lines
    c.fill(c.m_sub(outer, c.m_shift(outer, 0, 2)), (255, 255, 255), 0.3)
    if filled:
        ring = c.m_sub(c.m_rrect((9, 33, 171, 149), 22), c.m_rrect((14, 38, 166, 149), 18))
        c.fill(ring, (255, 226, 150), 0.35)
    return c


def _rust(c, outer):
    rnd = random.Random(7)
    for _ in range(70):
        x, y = rnd.uniform(8, 172), rnd.uniform(32, 174)
        if 20 < x < 160 and 42 < y < OPENING_BOTTOM - 2:
            continue                        # keep the inside clean
        r = rnd.uniform(3, 11)
        blob = c.m_and(outer, c.m_blur(c.m_ellipse((x - r, y - r * 0.8, x + r, y + r * 0.8)), 1.5))
        c.fill(blob, rnd.choice([RUST, RUST_HI, RUST_DARK, RUST]), rnd.uniform(0.55, 0.9))
    for x in (22, 58, 90, 122, 158):        # rivets on the band
        c.ellipse((x - 3, 161, x + 3, 167), "#c9c2b8", 0.9)


def bucket_frames(kind="wood"):
    return [_tub(kind, False).image(), _tub(kind, True).image()]


def title_bucket_frames(tile_seated, letter=None, put_letter=None):
    """Empty tub, and a tub holding a tile (with the title letter baked in)."""
    empty, full = bucket_frames("wood")
    full = over(full, tile_seated, (CELL - TILE) // 2, (CELL - TILE) // 2)
    if letter:
        full = put_letter(full, letter)
    return [empty, full]


# ---------------------------------------------------------------- pot, check

def flower_pot():
    c = Canvas(1080, 20)
    c.fill(c.m_rrect((0, 0, 1080, 20), 6), vgrad(0, 20, CLAY, CLAY_LO))
    c.fill(c.m_rrect((0, 0, 1080, 6), 3), vgrad(0, 6, CLAY_HI, CLAY))
    c.fill(c.m_rrect((0, 17, 1080, 20), 0), SHADE, 0.45)
    for x in range(180, 1080, 180):
        c.line([(x, 7), (x, 16)], 2, CLAY_LO, 0.6)
    return c.image()


def check_button():
    c = Canvas(160, 160)
    disc = c.m_ellipse((10, 8, 150, 148))
    c.shadow(disc, 0, 5, 4, SHADE, 0.5)
    c.fill(c.m_ellipse((10, 12, 150, 152)), "#2f6b35")
    c.fill(disc, vgrad(8, 148, "#8ad27a", "#3f9a47"))
    c.fill(c.m_ellipse((26, 16, 134, 78)), vgrad(16, 78, (255, 255, 255, 90), (255, 255, 255, 0)))
    mark = [(46, 80), (70, 104), (116, 54)]
    c.line(mark, 24, SHADE, 0.8)
    c.line(mark, 15, (255, 255, 255))
    return c.image()


def check_area():
    c = Canvas(1080, 360)
    ring = c.m_sub(c.m_rrect((4, 4, 1076, 356), 30), c.m_rrect((8, 8, 1072, 352), 26))
    c.fill(ring, (255, 255, 255), 0.10)
    return c.image()


# ---------------------------------------------------------------- flowers

def _bezier(p0, p1, p2, p3, n=24):
    pts = []
    for i in range(n + 1):
        t = i / n
        a, b, cc, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
        pts.append((a * p0[0] + b * p1[0] + cc * p2[0] + d * p3[0],
                    a * p0[1] + b * p1[1] + cc * p2[1] + d * p3[1]))
    return pts


def _petal(cx, cy, angle, length, width, n=20):
    """An almond-shaped petal from (cx, cy) along angle (radians)."""
    pts = []
    for i in range(n + 1):
        t = i / n
        along, side = t * length, math.sin(t * math.pi) * width / 2
        pts.append((along, side))
    pts += [(a, -s) for a, s in reversed(pts)]
    ca, sa = math.cos(angle), math.sin(angle)
    return [(cx + a * ca - s * sa, cy + a * sa + s * ca) for a, s in pts]


def _leaf(c, base, angle, length, colour):
    c.poly(_petal(base[0], base[1], angle, length, length * 0.45), colour)
    c.line(_petal(base[0], base[1], angle, length * 0.8, 0)[:10], 2, LEAF_LO, 0.8)


# stage: (stem control points, head tilt, petal colour mix towards grey, water top)
_STAGES = [
    (((110, 300), (110, 230), (108, 170), (110, 112)), 0.0, 0.0, None),
    (((110, 300), (112, 230), (122, 175), (136, 128)), 0.45, 0.2, 272),
    (((110, 300), (116, 220), (160, 175), (168, 196)), 1.5, 0.45, 232),
    (((110, 300), (102, 270), (60, 262), (44, 268)), 2.6, 0.7, 196),
]


def flower_stage(stage):
    """Stage 0 healthy ... stage 3 drowned. Bottom centre is the stand point."""
    stem, tilt, grey, water = _STAGES[stage]
    c = Canvas(220, 300)
    c.ellipse((62, 288, 158, 304), "#3b2a20")           # soil mound on the pot
    pts = _bezier(*stem)
    c.line(pts, 9, STEM)
    c.line([(x - 2, y) for x, y in pts], 3, "#6cc26a", 0.6)
    lean = [0, 0.3, 0.7, 1.1][stage]
    _leaf(c, pts[6], -2.4 + lean, 58, LEAF)
    _leaf(c, pts[9], -0.7 + lean, 52, mix(LEAF, LEAF_LO, 0.3))
    hx, hy = pts[-1]
    petal = mix(PETAL, "#8a8fa0", grey)
    petal_lo = mix(PETAL_LO, "#5d6274", grey)
    heart = mix(HEART, "#a79c78", grey)
    count = [8, 8, 7, 6][stage]
    for i in range(count):
        a = tilt + math.pi * 2 * i / 8 - math.pi / 2
        droop = 0.25 * stage * math.sin(a)               # petals sag with the flood
        c.poly(_petal(hx, hy, a + droop, 50 - stage * 3, 30), petal_lo)
        c.poly(_petal(hx, hy, a + droop, 45 - stage * 3, 24), petal)
    c.ellipse((hx - 19, hy - 19, hx + 19, hy + 19), heart)
    c.ellipse((hx - 12, hy - 15, hx + 6, hy - 3), (255, 255, 255), 0.35)
    if stage >= 1:                                        # rain drops resting on it
        for dx, dy in [(-30, -20), (24, 8), (-8, 30)][:stage]:
            c.ellipse((hx + dx - 5, hy + dy - 6, hx + dx + 5, hy + dy + 6), WATER_HI, 0.85)
    if water is not None:
        pool = c.m_blur(c.m_rrect((8, water, 212, 360), 44), 5)
        c.fill(pool, vgrad(water, 300, (*rgba(WATER)[:3], 110), (*rgba("#2d5f8f")[:3], 150)))
        c.fill(c.m_and(pool, c.m_rrect((0, water - 2, 220, water + 3), 2)), WATER_HI, 0.6)
        if stage == 3:
            for bx, by, br in [(60, 240, 6), (78, 222, 4), (160, 262, 5), (150, 236, 3)]:
                c.ellipse((bx - br, by - br, bx + br, by + br), WATER_HI, 0.6)
    return c.image()


def letters_flower(tile_letter):
    """The Endless flower: its petals are little letter tiles."""
    c = Canvas(220, 300)
    c.ellipse((62, 288, 158, 304), "#3b2a20")
    pts = _bezier((110, 300), (110, 240), (108, 180), (110, 118))
    c.line(pts, 9, STEM)
    _leaf(c, pts[7], -2.4, 58, LEAF)
    _leaf(c, pts[10], -0.7, 52, LEAF)
    img = c.image()
    hx, hy = 110, 110
    for i, ch in enumerate("WORDRAIN"):
        a = math.pi * 2 * i / 8 - math.pi / 2
        img = over(img, tile_letter(ch), round(hx + 62 * math.cos(a)) - 20,
                   round(hy + 62 * math.sin(a)) - 20)
    heart = Canvas(220, 300)
    heart.ellipse((hx - 26, hy - 26, hx + 26, hy + 26), HEART)
    heart.ellipse((hx - 16, hy - 20, hx + 8, hy - 5), (255, 255, 255), 0.4)
    return over(img, heart.image())


def petal_tile(put_letter, ch):
    c = Canvas(40, 40)
    m = c.m_rrect((2, 2, 38, 38), 9)
    c.shadow(m, 0, 2, 1.5, SHADE, 0.4)
    c.fill(m, vgrad(2, 38, TEAL_HI, TEAL_LO))
    return put_letter(c.image(), ch)


# ---------------------------------------------------------------- water, rain

POT_TOP = 1262
WATER_TOPS = [1150, 1010, 860]


def waterline(level):
    """Water from the pot up to line `level` (0, 1, 2); translucent, stackable."""
    top = WATER_TOPS[level]
    c = Canvas(1080, 1920)
    phase = [0.0, 2.1, 4.0][level]
    pts = [(x, top + 7 * math.sin(x / 1080 * 2 * math.pi * 4 + phase)
            + 3 * math.sin(x / 1080 * 2 * math.pi * 9 + phase * 1.7)) for x in range(0, 1081, 12)]
    body = c.m_poly(pts + [(1080, POT_TOP), (0, POT_TOP)])
    c.fill(body, vgrad(top, POT_TOP, (*rgba(WATER)[:3], 70), (*rgba("#2b6a9e")[:3], 85)))
    c.line(pts, 5, WATER_HI, 0.55)
    c.line([(x, y + 9) for x, y in pts], 2, WATER_HI, 0.18)
    rnd = random.Random(11 + level)
    for _ in range(14):                      # glints on the surface band
        x = rnd.uniform(20, 1040)
        y = top + rnd.uniform(18, min(90, POT_TOP - top - 10))
        w = rnd.uniform(18, 46)
        c.line([(x, y), (x + w, y)], 3, WATER_HI, 0.25)
    return c.image()


def rain_drop():
    c = Canvas(6, 36)
    m = c.m_poly([(3, 0), (5.2, 26), (0.8, 26)])
    m = c.m_or(m, c.m_ellipse((0.5, 24, 5.5, 35)))
    c.fill(m, vgrad(0, 36, (200, 228, 255, 0), (225, 240, 255, 235)))
    return c.image()
