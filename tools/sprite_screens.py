"""Sprites of the menus and overlays: buttons, toggles, panels, cards, lists."""

import math
import random

from sprite_draw import Canvas, mix, radial, vgrad, over
from sprite_play import (CLAY, CLAY_HI, CLAY_LO, SHADE, TEAL, TEAL_EDGE, TEAL_HI,
                         TEAL_LO, WATER_HI)

SKY_TOP, SKY_MID, SKY_LOW = "#17202d", "#2a3a4e", "#3e5469"
SLATE_HI, SLATE, SLATE_LO = "#4f6075", "#3a485a", "#27323f"
CREAM = "#f3e6cf"
LEAF_HI, LEAF_LO = "#86cf6e", "#3f8f45"


def pill(c, box, hi, lo, edge, depth=8, pressed=False):
    """A soft 3D pill button face with a darker base below it."""
    x0, y0, x1, y1 = box
    r = (y1 - y0) / 2
    base = c.m_rrect(box, r)
    if not pressed:
        c.shadow(base, 0, 5, 5, SHADE, 0.5)
    c.fill(base, edge)
    shift = depth - 2 if pressed else 0
    face = c.m_rrect((x0, y0 + shift, x1, y1 - depth + shift), r - depth / 2)
    c.fill(face, vgrad(y0 + shift, y1 - depth + shift, hi, lo))
    shine = c.m_rrect((x0 + r * 0.5, y0 + shift + 5, x1 - r * 0.5, y0 + shift + (y1 - y0) * 0.42),
                      (y1 - y0) * 0.2)
    c.fill(shine, vgrad(y0, y0 + (y1 - y0) * 0.42, (255, 255, 255, 85), (255, 255, 255, 0)))
    return base


def panel(c, box, r, hi, lo, border=(255, 255, 255), border_alpha=0.18, shadow=True):
    m = c.m_rrect(box, r)
    if shadow:
        c.shadow(m, 0, 10, 12, SHADE, 0.55)
    c.fill(m, vgrad(box[1], box[3], hi, lo))
    x0, y0, x1, y1 = box
    ring = c.m_sub(m, c.m_rrect((x0 + 4, y0 + 4, x1 - 4, y1 - 4), r - 4))
    c.fill(ring, border, border_alpha)
    return m


# ---------------------------------------------------------------- buttons

def button_frames(w=640, h=170):
    """Menu button, 0 up, 1 down; the game writes the label on it."""
    frames = []
    for pressed in (False, True):
        c = Canvas(w, h)
        hi, lo = (CLAY_HI, CLAY) if not pressed else (CLAY, CLAY_LO)
        pill(c, (10, 10, w - 10, h - 12), hi, lo, "#7a3820", 10, pressed)
        frames.append(c.image())
    return frames


def label_button(text, w, h, hi, lo, edge, write, scale=1.0):
    """A title-screen button that carries its own label."""
    c = Canvas(w, h)
    pill(c, (10, 10, w - 10, h - 14), hi, lo, edge, 12)
    return write(c.image(), text, w / 2, (h - 14) / 2 + 2, scale)


def ghost_pill(w, h, alpha=0.22, tint=(255, 255, 255)):
    """A faint pill: a touch area that reads as a control without drawing much."""
    c = Canvas(w, h)
    box = (4, 4, w - 4, h - 4)
    m = c.m_rrect(box, (h - 8) / 2)
    c.fill(m, SHADE, alpha + 0.1)
    ring = c.m_sub(m, c.m_rrect((7, 7, w - 7, h - 7), (h - 14) / 2))
    c.fill(ring, tint, alpha + 0.15)
    return c.image()


def pause_button_frames():
    """0 running, 1 paused: a faint pill behind the Pause/Resume label."""
    return [ghost_pill(330, 110, 0.18), ghost_pill(330, 110, 0.18, (255, 214, 120))]


def arrow_pill(direction, w=320, h=130):
    """Tutorial NEXT/BACK touch area: a faint pill with a small chevron."""
    img = ghost_pill(w, h, 0.2)
    c = Canvas(w, h)
    x = w - 34 if direction > 0 else 34
    pts = [(x - 12 * direction, h / 2 - 16), (x, h / 2), (x - 12 * direction, h / 2 + 16)]
    c.line(pts, 6, (255, 255, 255), 0.55)
    return over(img, c.image())


def toggle_frames(w=960, h=180):
    """Settings toggle, 0 off, 1 on: a bar with a lamp at each end."""
    frames = []
    for on in (False, True):
        c = Canvas(w, h)
        hi, lo = (SLATE_HI, SLATE_LO) if not on else (TEAL_HI, TEAL_LO)
        pill(c, (10, 12, w - 10, h - 14), hi, lo, SLATE_LO if not on else TEAL_EDGE, 10)
        for lx in (58, w - 58):
            cy = (h - 14) / 2 + 1
            c.ellipse((lx - 24, cy - 24, lx + 24, cy + 24), SHADE, 0.55)
            if on:
                c.fill(c.m_blur(c.m_ellipse((lx - 26, cy - 26, lx + 26, cy + 26)), 6), "#fff2a0", 0.6)
                c.ellipse((lx - 18, cy - 18, lx + 18, cy + 18), radial(lx - 5, cy - 6, 22, "#fffbe0", "#f2c53d"))
            else:
                c.ellipse((lx - 18, cy - 18, lx + 18, cy + 18), radial(lx - 5, cy - 6, 22, "#8a97a6", "#4a5563"))
        frames.append(c.image())
    return frames


def slider_base(w=800, h=70):
    c = Canvas(w, h)
    track = c.m_rrect((10, h / 2 - 12, w - 10, h / 2 + 12), 12)
    c.fill(track, SHADE, 0.6)
    c.fill(c.m_rrect((14, h / 2 - 8, w - 14, h / 2 + 8), 8), vgrad(h / 2 - 8, h / 2 + 8, SLATE_LO, SLATE_HI))
    for i in range(11):
        x = 30 + (w - 60) * i / 10
        c.line([(x, h / 2 - 22), (x, h / 2 - 15)], 3, (255, 255, 255), 0.4)
    return c.image()


def slider_knob_frames(size=110):
    frames = []
    for dragged in (False, True):
        c = Canvas(size, size)
        m = c.m_ellipse((12, 10, size - 12, size - 14))
        c.shadow(m, 0, 5, 4, SHADE, 0.5)
        hi, lo = (CLAY_HI, CLAY) if not dragged else ("#ffd27a", "#e59a3c")
        c.fill(m, radial(size * 0.42, size * 0.36, size * 0.55, hi, lo))
        c.fill(c.m_sub(m, c.m_ellipse((18, 16, size - 18, size - 20))), (255, 255, 255), 0.3)
        frames.append(c.image())
    return frames


def save_button(w=320, h=130):
    c = Canvas(w, h)
    pill(c, (10, 10, w - 10, h - 14), LEAF_HI, LEAF_LO, "#2c6431", 10)
    cx, cy = w / 2, (h - 14) / 2 + 1
    c.line([(cx, cy - 30), (cx, cy + 8)], 10, SHADE, 0.5)
    c.line([(cx, cy - 30), (cx, cy + 8)], 6, (255, 255, 255))
    c.line([(cx - 16, cy - 8), (cx, cy + 8), (cx + 16, cy - 8)], 6, (255, 255, 255))
    c.line([(cx - 30, cy + 14), (cx - 30, cy + 26), (cx + 30, cy + 26), (cx + 30, cy + 14)], 6,
           (255, 255, 255))
    return c.image()


# ---------------------------------------------------------------- full-view overlays

def background():
    """The sky, the rain clouds and the garden bed behind everything."""
    c = Canvas(1080, 1920)
    full = c.m_rrect((0, 0, 1080, 1920), 0)
    c.fill(full, vgrad(0, 1250, SKY_TOP, SKY_LOW))
    rnd = random.Random(3)
    for i in range(16):                                       # cloud bank at the top
        x, y, r = rnd.uniform(-60, 1140), rnd.uniform(-40, 70), rnd.uniform(70, 140)
        c.fill(c.m_blur(c.m_ellipse((x - r * 1.4, y - r, x + r * 1.4, y + r)), 10),
               mix("#2b3544", "#4a5568", i / 16), 0.85)
    hills = [(x, 1150 - 60 * math.sin(x / 1080 * math.pi * 1.3 + 0.6) - 25 * math.sin(x / 97))
             for x in range(0, 1081, 8)]
    c.fill(c.m_poly(hills + [(1080, 1300), (0, 1300)]), vgrad(1060, 1262, "#2e4a47", "#22383a"))
    ground = c.m_rrect((0, 1262, 1080, 1920), 0)
    c.fill(ground, vgrad(1262, 1920, "#2a221d", "#15110e"))
    for i in range(90):                                       # grass tufts along the bed
        x = rnd.uniform(0, 1080)
        hgt = rnd.uniform(14, 34)
        c.line([(x, 1262), (x + rnd.uniform(-8, 8), 1262 - hgt)], 3,
               mix("#3d6b45", "#5f9a55", rnd.random()), 0.8)
    c.fill(c.m_rrect((0, 1820, 1080, 1920), 0), SHADE, 0.35)
    return c.image()


def pause_backdrop():
    c = Canvas(1080, 1920)
    full = c.m_rrect((0, 0, 1080, 1920), 0)
    c.fill(full, vgrad(0, 1920, (14, 20, 31, 220), (20, 30, 44, 235)))
    c.fill(full, radial(540, 900, 1100, (60, 90, 120, 40), (0, 0, 0, 0)))
    return c.image()


def list_controller():
    """Full-view sprite whose only visible (and touchable) part is the bottom bar."""
    c = Canvas(1080, 1920)
    bar = c.m_rrect((0, 1832, 1080, 1920), 0)
    c.fill(bar, vgrad(1832, 1920, (20, 28, 40, 170), (12, 18, 28, 215)))
    c.fill(c.m_rrect((0, 1832, 1080, 1835), 0), (255, 255, 255), 0.18)
    return c.image()


# ---------------------------------------------------------------- game over

def lose_screen(w=980, h=1500):
    """Game-over panel; scores at local y 182 and 466, buttons below."""
    c = Canvas(w, h)
    panel(c, (10, 10, w - 10, h - 10), 48, "#33465c", "#1d2736", border_alpha=0.22)
    for y in (182, 466):
        c.fill(c.m_rrect((60, y - 58, w - 60, y + 58), 30), SHADE, 0.35)
    # a grey rain cloud at the top
    cx, cy = w / 2, 52
    for dx, dy, r in [(-36, 6, 24), (0, -6, 30), (34, 6, 22), (-12, 12, 22), (16, 13, 22)]:
        c.ellipse((cx + dx - r, cy + dy - r * 0.85, cx + dx + r, cy + dy + r * 0.85), "#8896a8")
    for dx in (-26, -2, 22):
        c.line([(cx + dx, cy + 36), (cx + dx - 4, cy + 50)], 4, WATER_HI, 0.8)
    return c.image()


# ---------------------------------------------------------------- challenge list

CARD_W, CARD_H = 940, 1300


def _padlock(c, cx, cy):
    c.line(_arc(cx, cy - 34, 36, math.pi, 2 * math.pi), 14, "#aeb6c0")
    c.rrect((cx - 56, cy - 36, cx + 56, cy + 54), 16, vgrad(cy - 36, cy + 54, "#d6b25a", "#a07a2c"))
    c.ellipse((cx - 11, cy - 6, cx + 11, cy + 16), SHADE, 0.8)
    c.rrect((cx - 5, cy + 6, cx + 5, cy + 32), 4, SHADE, 0.8)


def _arc(cx, cy, r, a0, a1, n=24):
    return [(cx + r * math.cos(a0 + (a1 - a0) * i / n), cy + r * math.sin(a0 + (a1 - a0) * i / n))
            for i in range(n + 1)]


def challenge_card_frames():
    """0 locked, 1 unlocked. Texts land at local y 140, 480, 820 and 1160.

    The header (rows 10..218) holds the card's number; the card text, up to
    five lines, stands between it and the record panel (rows 766..874)."""
    frames = []
    for unlocked in (False, True):
        c = Canvas(CARD_W, CARD_H)
        hi, lo = ("#3f6a86", "#22384c") if unlocked else ("#4a5563", "#2c333d")
        panel(c, (10, 10, CARD_W - 10, CARD_H - 10), 56, hi, lo, border_alpha=0.25)
        head = c.m_and(c.m_rrect((10, 10, CARD_W - 10, CARD_H - 10), 56), c.m_rrect((0, 0, CARD_W, 216), 0))
        c.fill(head, TEAL if unlocked else SLATE, 0.85)
        c.fill(c.m_rrect((10, 212, CARD_W - 10, 218), 0), SHADE, 0.35)
        c.fill(c.m_rrect((40, 226, CARD_W - 40, 750), 36), SHADE, 0.22)
        if unlocked:
            c.fill(c.m_rrect((110, 766, CARD_W - 110, 874), 54), SHADE, 0.28)
            pill(c, (250, 1090, CARD_W - 250, 1240), CLAY_HI, CLAY, "#7a3820", 12)
        else:
            _padlock(c, CARD_W / 2, 820)
            pill(c, (250, 1090, CARD_W - 250, 1240), "#6b7482", "#4c5360", "#343a44", 12)
        _raindrops(c, unlocked)
        frames.append(c.image())
    return frames


def _raindrops(c, bright):
    rnd = random.Random(5)
    for _ in range(12):
        x, y = rnd.uniform(40, CARD_W - 40), rnd.uniform(960, 1060)
        c.line([(x, y), (x - 3, y + 18)], 4, WATER_HI, 0.35 if bright else 0.15)


# ---------------------------------------------------------------- mode list

MODE_CARD_YS = (550, 1125, 1700)
MODE_ACCENTS = ((TEAL_HI, TEAL_LO), ("#8fcf7a", "#4a8f4a"), ("#c79be6", "#7a5aa8"))


def mode_panel():
    """The three mode cards behind the mode list's texts; Play pill at each card."""
    c = Canvas(1080, 1920)
    for y, (hi, lo) in zip(MODE_CARD_YS, MODE_ACCENTS):
        box = (60, y - 430, 1020, y + 88)
        m = panel(c, box, 44, "#35495f", "#1f2b3a", border_alpha=0.2)
        # The header holds the title (y - 350); the description below it
        # begins 292 above the Play label at its longest (three lines).
        head = c.m_and(m, c.m_rrect((0, y - 430, 1080, y - 306), 0))
        c.fill(head, vgrad(y - 430, y - 306, hi, lo), 0.9)
        c.fill(c.m_rrect((60, y - 309, 1020, y - 304), 0), SHADE, 0.3)
        pill(c, (380, y - 62, 700, y + 62), CLAY_HI, CLAY, "#7a3820", 10)
    return c.image()


def mode_card_area():
    """Invisible press area of one mode card (origin at its Play label)."""
    c = Canvas(960, 520)
    return c.image()


# ---------------------------------------------------------------- decorations

def falling_letter_frames(put_letter, letters="ABCDEFGHIJKLMNOPQRSTUVWXYZ"):
    """Frame 0 blank, frames 1..26 small tiles bearing A..Z."""
    frames = [Canvas(100, 100).image()]
    palette = [(TEAL_HI, TEAL_LO), ("#f59a6a", "#c9663b"), ("#9bd37f", "#4f9a4a"), ("#b99be6", "#7a5aa8")]
    for i, ch in enumerate(letters):
        c = Canvas(100, 100)
        m = c.m_rrect((8, 8, 92, 92), 20)
        c.shadow(m, 0, 3, 3, SHADE, 0.4)
        hi, lo = palette[i % len(palette)]
        c.fill(m, vgrad(8, 92, hi, lo))
        c.fill(c.m_rrect((14, 12, 86, 44), 14), vgrad(12, 44, (255, 255, 255, 70), (255, 255, 255, 0)))
        frames.append(put_letter(c.image(), ch, 50, 52, 0.8))
    return frames
