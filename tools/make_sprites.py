#!/usr/bin/python3
"""Draw every sprite of the game and write assets/sprites/ and assets/fonts/.

Writes one PNG per sprite (its frames side by side, each cut to the
rectangle that holds the drawn pixels of all its frames), sprites.txt (one
line per sprite, in sprite-number order, with where that rectangle sits in
the frame), spr_glyphs.txt (the glyph extents of the sprite font), and
copies the TTF used for the lettering into assets/fonts/ with its licence
and fonts.txt. Deterministic: running it again gives the same files.

Usage: tools/make_sprites.py [--assets DIR]
Needs Debian's python3-pil, python3-numpy and fonts-quicksand.
"""

import argparse
import shutil
import sys
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parent))
import sprite_glyphs as glyphs  # noqa: E402
import sprite_play as play  # noqa: E402
import sprite_screens as screens  # noqa: E402

FONT = Path("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf")
FONT_COPYRIGHT = Path("/usr/share/doc/fonts-quicksand/copyright")
FONTS = [("fnt_logo", 220), ("fnt_test", 32), ("fnt_pause_small", 36)]

TITLE_LETTERS = {"11": "T", "12": "O", "13": "M", "14": "B", "15": "L", "16": "E",
                 "21": None, "22": "W", "23": "U", "24": "S", "25": "K", "26": None}


# The flower stands in the rain, where tiles are grabbed all the time, and
# every instance under a press receives it; so only the foot of its stem, by
# the pot, takes presses (its diagnostic taps), not the whole picture.
FLOWER_PRESS_BOX = (80, 230, 140, 299)

# Transparent pixels kept round the drawn ones: a scaled sprite is filtered
# against the same clear neighbours as in the whole frame, so trimming does
# not change how its edges blend.
TRIM_MARGIN = 1


def trim_rect(frames):
    """(x, y, w, h) in the frame: the union of the drawn (alpha > 0) pixels of
    every frame, grown by TRIM_MARGIN and clamped to the frame. A sprite
    that draws nothing keeps its top-left pixel."""
    w, h = frames[0].size
    drawn = np.zeros((h, w), dtype=bool)
    for f in frames:
        drawn |= np.asarray(f.getchannel("A")) > 0
    rows, cols = np.flatnonzero(drawn.any(axis=1)), np.flatnonzero(drawn.any(axis=0))
    if rows.size == 0:
        return 0, 0, 1, 1
    left, top = max(int(cols[0]) - TRIM_MARGIN, 0), max(int(rows[0]) - TRIM_MARGIN, 0)
    right, bottom = min(int(cols[-1]) + TRIM_MARGIN, w - 1), min(int(rows[-1]) + TRIM_MARGIN, h - 1)
    return left, top, right - left + 1, bottom - top + 1


class Sprite:
    """trim=False keeps whole frames in the image."""

    def __init__(self, name, frames, origin=None, bbox=None, trim=True):
        self.name, self.frames = name, frames
        self.w, self.h = frames[0].size
        if any(f.size != (self.w, self.h) for f in frames):
            raise ValueError(f"{name}: frames differ in size")
        self.origin = origin if origin is not None else (self.w // 2, self.h // 2)
        self.bbox = bbox if bbox is not None else (0, 0, self.w - 1, self.h - 1)
        self.trim = trim_rect(frames) if trim else (0, 0, self.w, self.h)

    def line(self):
        return " ".join(str(v) for v in (self.name, len(self.frames), self.w, self.h,
                                         *self.origin, *self.bbox, *self.trim))

    def strip(self):
        """The frames side by side, each cut to the trim rectangle."""
        x, y, w, h = self.trim
        img = Image.new("RGBA", (w * len(self.frames), h), (0, 0, 0, 0))
        for i, f in enumerate(self.frames):
            img.paste(f.crop((x, y, x + w, y + h)), (i * w, 0))
        return img


def build(font_path):
    frames, extents = glyphs.render_all(font_path)

    def write(img, text, cx=None, cy=None, scale=1.0):
        cx = img.width / 2 if cx is None else cx
        cy = img.height / 2 if cy is None else cy
        return glyphs.draw_text(img, frames, extents, text, cx, cy, scale)

    def title_letter(img, ch):
        # where the game writes a title letter: centred on x, 35 below the bucket's point
        return write(img, ch, play.CELL / 2, play.CELL / 2 + 35)

    tile = play.tile_frames()
    sprites = [
        Sprite("spr_tile", tile),
        Sprite("spr_cell", play.bucket_frames("wood")),
        Sprite("spr_rusty", play.bucket_frames("rust")),
        Sprite("spr_check", [play.check_button()]),
        Sprite("spr_check_area", [play.check_area()], origin=(540, 290)),
        Sprite("spr_flower_pot", [play.flower_pot()], origin=(540, 10)),
    ]
    for cell, letter in TITLE_LETTERS.items():
        sprites.append(Sprite(f"spr_count{cell}",
                              play.title_bucket_frames(tile[1], letter, title_letter)))
    for stage in range(4):
        sprites.append(Sprite(f"spr_flower_{stage + 1}", [play.flower_stage(stage)], origin=(110, 300),
                              bbox=FLOWER_PRESS_BOX))
    petal = lambda ch: play.petal_tile(lambda img, c: write(img, c, 20, 21, 0.32), ch)  # noqa: E731
    sprites += [
        Sprite("spr_letters", [play.letters_flower(petal)], origin=(110, 300), bbox=FLOWER_PRESS_BOX),
        Sprite("spr_waterline1", [play.waterline(0)]),
        Sprite("spr_waterline2", [play.waterline(1)]),
        Sprite("spr_waterline3", [play.waterline(2)]),
        Sprite("spr_rain_drop", [play.rain_drop()], origin=(3, 18)),
        # Kept whole: text is drawn scaled, and a scaled quad cut to the trim
        # rectangle is rounded to pixels apart from the whole frame's, which
        # moves the software renderer's glyph edges by a pixel. The glyphs are
        # small quads, never a full-screen blend.
        Sprite("spr_glyphs", frames, origin=(0, 0), trim=False),
        # screens
        Sprite("spr_pause_button", screens.pause_button_frames()),
        Sprite("spr_pause_backdrop", [screens.pause_backdrop()]),
        Sprite("spr_lose_screen", [screens.lose_screen()]),
        Sprite("spr_button", screens.button_frames()),
        Sprite("spr_toggle", screens.toggle_frames()),
        Sprite("spr_challenge_card", screens.challenge_card_frames()),
        Sprite("spr_mode_panel", [screens.mode_panel()]),
        Sprite("spr_mode_card", [screens.mode_card_area()], origin=(480, 430)),
        Sprite("spr_list_controller", [screens.list_controller()], bbox=(0, 1832, 1079, 1919)),
        Sprite("spr_falling_letter", screens.falling_letter_frames(write)),
        Sprite("spr_play_button", [screens.label_button(
            "PLAY", 560, 220, "#8ad27a", "#3f9a47", "#2c6431", write, 1.35)]),
        Sprite("spr_settings_button", [screens.label_button(
            "SETTINGS", 520, 150, play.TEAL_HI, play.TEAL_LO, play.TEAL_EDGE, write, 0.85)]),
        Sprite("spr_tutorial_button", [screens.label_button(
            "TUTORIAL", 520, 150, play.TEAL_HI, play.TEAL_LO, play.TEAL_EDGE, write, 0.85)]),
        Sprite("spr_challenges_button", [screens.label_button(
            "CHALLENGES", 520, 150, play.TEAL_HI, play.TEAL_LO, play.TEAL_EDGE, write, 0.85)]),
        Sprite("spr_back", [screens.arrow_pill(-1)]),
        Sprite("spr_next", [screens.arrow_pill(1)]),
        Sprite("spr_slider", [screens.slider_base()]),
        Sprite("spr_slider_knob", screens.slider_knob_frames()),
        Sprite("spr_save_button", [screens.save_button()]),
        Sprite("spr_background", [screens.background()]),
    ]
    return sprites, extents


def licence_text(copyright_path):
    """The Debian copyright file as plain text (its continuation markup removed)."""
    out = []
    for raw in copyright_path.read_text(encoding="utf-8").splitlines():
        line = raw[1:] if raw.startswith(" ") else raw
        out.append("" if line == "." else line)
    return "\n".join(out).rstrip() + "\n"


def write_fonts(fonts_dir):
    fonts_dir.mkdir(parents=True, exist_ok=True)
    for name, _ in FONTS:
        shutil.copyfile(FONT, fonts_dir / f"{name}.ttf")
    (fonts_dir / "LICENSE-Quicksand.txt").write_text(licence_text(FONT_COPYRIGHT), encoding="utf-8")
    lines = [f"{name} {name}.ttf {size}" for name, size in FONTS]
    (fonts_dir / "fonts.txt").write_text("\n".join(lines) + "\n", encoding="utf-8")


def write_sprites(sprites, extents, sprite_dir):
    sprite_dir.mkdir(parents=True, exist_ok=True)
    keep = {f"{s.name}.png" for s in sprites}
    for old in sprite_dir.glob("*.png"):
        if old.name not in keep:
            old.unlink()
    for s in sprites:
        s.strip().save(sprite_dir / f"{s.name}.png", optimize=True)
    header = ("# name frames width height origin_x origin_y bbox_left bbox_top bbox_right bbox_bottom "
              "trim_x trim_y trim_w trim_h")
    (sprite_dir / "sprites.txt").write_text(
        "\n".join([header] + [s.line() for s in sprites]) + "\n", encoding="utf-8")
    (sprite_dir / "spr_glyphs.txt").write_text(
        "".join(f"{i} {l} {r}\n" for i, (l, r) in enumerate(extents)), encoding="utf-8")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", type=Path, default=Path(__file__).resolve().parent.parent / "assets")
    args = ap.parse_args()
    for need in (FONT, FONT_COPYRIGHT):
        if not need.is_file():
            sys.exit(f"error: {need} is missing; install it with: apt-get install -y fonts-quicksand")
    sprites, extents = build(str(FONT))
    write_sprites(sprites, extents, args.assets / "sprites")
    write_fonts(args.assets / "fonts")
    print(f"wrote {len(sprites)} sprites to {args.assets / 'sprites'}")


if __name__ == "__main__":
    main()
