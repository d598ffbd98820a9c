"""The game's lettering: white glyphs with a dark outline and a soft dark halo.

Each glyph is rendered from a TTF into a FRAME_W x FRAME_H frame, centred
horizontally on its ink, all on one baseline. The halo reaches HALO pixels
past the ink, so when the game overlaps neighbouring glyphs by 12 units only
the halos touch and the white strokes stay apart.
"""

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

CHARACTERS = ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
              "0123456789.,;:?!-+\"' ")
FRAME_W, FRAME_H = 100, 110
CAP_TOP, BASELINE = 22, 74          # capitals span these rows of a frame
OUTLINE, HALO = 3, 10               # solid outline width, halo reach (px)
INK = (255, 255, 255)
DARK = (18, 26, 40)
WORK = 4                            # glyphs are rendered at 4x, then reduced
EMBOLDEN = 1.2                      # extra stroke, in final pixels
CONDENSE = 0.72                     # glyph width against the face's own, so that
                                    # the longest lines fit the screen and panels
SPACE_RIGHT = round(FRAME_W / 3 * CONDENSE)  # drawn extent of the blank: 0..SPACE_RIGHT


def load_font(path):
    """The font sized so that a capital is BASELINE - CAP_TOP pixels tall."""
    probe = ImageFont.truetype(path, 400)
    top = probe.getbbox("H", anchor="ls")[1]
    size = round(400 * (BASELINE - CAP_TOP) / -top * WORK)
    return ImageFont.truetype(path, size)


def _core(font, ch):
    """Alpha of the white stroke of one glyph, as a float array 0..1."""
    w, h = FRAME_W * WORK, FRAME_H * WORK
    img = Image.new("L", (w * 2, h), 0)
    stroke = round(EMBOLDEN * WORK)
    ImageDraw.Draw(img).text((w // 2, BASELINE * WORK), ch, font=font, fill=255,
                             anchor="ls", stroke_width=stroke, stroke_fill=255)
    box = img.getbbox()
    frame = Image.new("L", (w, h), 0)
    if box:
        ink = img.crop((box[0], 0, box[2], h))
        ink = ink.resize((max(1, round(ink.width * CONDENSE)), h), Image.LANCZOS)
        frame.paste(ink, ((w - ink.width) // 2, 0))
    small = frame.resize((FRAME_W, FRAME_H), Image.BOX)
    return np.asarray(small, dtype=np.float32) / 255.0


def _dilate(a, px):
    img = Image.fromarray((a * 255).astype(np.uint8), "L")
    return np.asarray(img.filter(ImageFilter.MaxFilter(2 * px + 1)), dtype=np.float32) / 255.0


def _blur(a, r):
    img = Image.fromarray((np.clip(a, 0, 1) * 255).astype(np.uint8), "L")
    return np.asarray(img.filter(ImageFilter.GaussianBlur(r)), dtype=np.float32) / 255.0


def glyph_frame(font, ch):
    """One glyph frame as an RGBA image."""
    if ch == " ":
        return Image.new("RGBA", (FRAME_W, FRAME_H), (0, 0, 0, 0))
    core = _core(font, ch)
    outline = _dilate(core, OUTLINE)
    halo = _blur(_dilate(core, HALO - 3), 3.0)
    halo = np.where(_dilate(core, HALO) > 0, halo, 0.0)     # nothing past HALO
    dark_a = np.maximum(outline * 0.88, halo * 0.45)
    alpha = core + dark_a * (1 - core)
    rgb = np.empty(core.shape + (3,), dtype=np.float32)
    for i in range(3):
        rgb[..., i] = (INK[i] * core + DARK[i] * dark_a * (1 - core)) / np.maximum(alpha, 1e-6)
    alpha = np.where(alpha < 6 / 255, 0.0, alpha)           # clean, exact extents
    out = np.dstack([np.clip(rgb, 0, 255), alpha * 255]).round().astype(np.uint8)
    return Image.fromarray(out, "RGBA")


def extent(frame):
    """First and last drawn column of a glyph frame."""
    cols = np.nonzero(np.asarray(frame.getchannel("A")).max(axis=0))[0]
    if cols.size == 0:
        return 0, SPACE_RIGHT
    return int(cols[0]), int(cols[-1])


def render_all(font_path):
    """All 73 frames in character-map order, with their (left, right) extents."""
    font = load_font(font_path)
    frames = [glyph_frame(font, ch) for ch in CHARACTERS]
    return frames, [extent(f) for f in frames]


def draw_text(base, frames, extents, text, cx, cy, scale=1.0, sep=-12):
    """Write text centred on (cx, cy) the way the game lays out the sprite font."""
    glyphs = [CHARACTERS.index(c) for c in text]
    widths = [extents[g][1] - extents[g][0] + 1 for g in glyphs]
    total = (sum(widths) + sep * (len(glyphs) - 1)) * scale
    pen = cx - total / 2
    layer = Image.new("RGBA", base.size, (0, 0, 0, 0))
    for g, w in zip(glyphs, widths):
        f = frames[g]
        if scale != 1.0:
            f = f.resize((round(FRAME_W * scale), round(FRAME_H * scale)), Image.LANCZOS)
        x = round(pen - extents[g][0] * scale)
        y = round(cy - FRAME_H * scale / 2)
        part = Image.new("RGBA", base.size, (0, 0, 0, 0))
        part.paste(f, (x, y))
        layer.alpha_composite(part)
        pen += (w + sep) * scale
    out = base.copy()
    out.alpha_composite(layer)
    return out
