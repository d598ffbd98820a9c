#!/usr/bin/python3
"""Review pictures of the generated sprites (not shipped with the game).

Reads assets/sprites/ as the game would (sprites.txt with the trim
rectangles, the PNG strips and spr_glyphs.txt) and writes, into OUT_DIR (default /tmp):
  contact_sheet.png  every frame of every sprite, labelled
  mock_play.png      a play field as the game lays it out
  mock_title.png     the title screen's buckets and letters
  mock_menus.png     settings column, game-over screen, a challenge card, mode list

Usage: tools/preview_sprites.py [--assets DIR] [--out OUT_DIR]
"""

import argparse
import random
from pathlib import Path

from PIL import Image, ImageDraw

CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,;:?!-+\"' "


class Sheet:
    def __init__(self, sprite_dir):
        self.dir = sprite_dir
        self.info, self.order = {}, []
        for line in (sprite_dir / "sprites.txt").read_text().splitlines():
            if line.startswith("#") or not line.strip():
                continue
            f = line.split()
            self.info[f[0]] = [int(v) for v in f[1:]]
            self.order.append(f[0])
        self.strips = {n: Image.open(sprite_dir / f"{n}.png").convert("RGBA") for n in self.order}
        self.extents = [tuple(int(v) for v in l.split()[1:])
                        for l in (sprite_dir / "spr_glyphs.txt").read_text().splitlines()]

    def frame(self, name, i=0):
        """Frame i whole: the strip holds each frame cut to its trim rectangle."""
        _, w, h, *rest = self.info[name]
        tx, ty, tw, th = rest[6:10] if len(rest) == 10 else (0, 0, w, h)
        whole = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        whole.paste(self.strips[name].crop((i * tw, 0, (i + 1) * tw, th)), (tx, ty))
        return whole

    def draw(self, canvas, name, x, y, i=0, alpha=1.0):
        _, w, h, ox, oy, *_ = self.info[name]
        f = self.frame(name, i)
        if alpha != 1.0:
            f.putalpha(f.getchannel("A").point(lambda v: round(v * alpha)))
        layer = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
        layer.paste(f, (round(x - ox), round(y - oy)))
        canvas.alpha_composite(layer)

    def text(self, canvas, s, x, y, halign="center", scale=1.0, sep=-12):
        """The sprite font as the game lays it out; y is the vertical centre."""
        idx = [CHARS.index(c) for c in s]
        widths = [self.extents[g][1] - self.extents[g][0] + 1 for g in idx]
        total = (sum(widths) + sep * (len(idx) - 1)) * scale
        pen = {"left": x, "center": x - total / 2, "right": x - total}[halign]
        _, fw, fh, *_ = self.info["spr_glyphs"]
        for g, w in zip(idx, widths):
            f = self.frame("spr_glyphs", g)
            if scale != 1.0:
                f = f.resize((round(fw * scale), round(fh * scale)), Image.LANCZOS)
            layer = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
            layer.paste(f, (round(pen - self.extents[g][0] * scale), round(y - fh * scale / 2)))
            canvas.alpha_composite(layer)
            pen += (w + sep) * scale


def contact_sheet(sh, out):
    cell, pad, cols = 200, 8, 10
    tiles = []
    for n in sh.order:
        frames = sh.info[n][0]
        for i in range(frames if n != "spr_glyphs" else 0):
            tiles.append((f"{sh.order.index(n)} {n}:{i}", sh.frame(n, i)))
    rows = (len(tiles) + cols - 1) // cols
    img = Image.new("RGBA", (cols * (cell + pad), rows * (cell + 24 + pad) + 460), (70, 80, 95, 255))
    d = ImageDraw.Draw(img)
    for k, (label, f) in enumerate(tiles):
        x, y = (k % cols) * (cell + pad), (k // cols) * (cell + 24 + pad)
        f = f.copy()
        f.thumbnail((cell, cell))
        img.alpha_composite(f, (x + (cell - f.width) // 2, y + (cell - f.height) // 2))
        d.text((x + 2, y + cell + 4), label[:34], fill=(255, 255, 255, 255))
    y0 = rows * (cell + 24 + pad) + 20
    sh.text(img, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", img.width / 2, y0 + 60, scale=0.8)
    sh.text(img, "abcdefghijklmnopqrstuvwxyz", img.width / 2, y0 + 160, scale=0.8)
    sh.text(img, "0123456789 .,;:?!-+\"' Score: 105", img.width / 2, y0 + 260, scale=0.8)
    sh.text(img, "Pause  Resume  Best: 2750", img.width / 2, y0 + 360, scale=0.8)
    img.save(out / "contact_sheet.png")


def mock_play(sh, out):
    c = sh.frame("spr_background").copy()
    rnd = random.Random(1)
    for _ in range(80):
        sh.draw(c, "spr_rain_drop", rnd.randint(0, 1080), rnd.randint(95, 1150), alpha=rnd.uniform(0.2, 1))
    for n in ("spr_waterline1", "spr_waterline2"):
        sh.draw(c, n, 540, 960)
    sh.draw(c, "spr_flower_pot", 540, 1272)
    sh.draw(c, "spr_flower_2", 960, 1262)
    word = "GARDEN"
    for row, y in ((1, 1343), (2, 1523)):
        for col in range(6):
            x = 90 + 180 * col
            filled = (row == 1) or col in (1, 2)
            sh.draw(c, "spr_cell", x, y, 1 if filled else 0)
            if filled:
                sh.draw(c, "spr_tile", x, y, 1)
                ch = word[col] if row == 1 else "RA"[col - 1]
                sh.text(c, ch, x, y + 35 + (7 if ch == "W" else 0))
    for k, x in enumerate((90, 270, 450, 630, 810)):
        sh.draw(c, "spr_rusty", x, 1703, 1 if k == 0 else 0)
        if k == 0:
            sh.draw(c, "spr_tile", x, 1703, 1)
            sh.text(c, "Q", x, 1738)
    sh.draw(c, "spr_check", 990, 1703)
    sh.draw(c, "spr_check_area", 540, 1543)
    for ch, x, y, fr in (("W", 300, 400, 0), ("O", 700, 900, 0), ("K", 520, 1100, 2)):
        sh.draw(c, "spr_tile", x, y, fr)
        sh.text(c, ch, x, y + 10 + (7 if ch == "W" else 0))
    sh.text(c, "Easy E", 540, 50)
    sh.text(c, "Pause", 10, 1880, "left", 0.8)
    sh.text(c, "Score: 105", 250, 1880, "left", 0.8)
    sh.text(c, "Best: 2750", 710, 1880, "left", 0.8)
    c.save(out / "mock_play.png")


def mock_title(sh, out):
    c = sh.frame("spr_background").copy()
    for row, ly, by, cells in ((1, 1378, 1343, "TOMBLE"), (2, 1558, 1523, " WUSK ")):
        for col, ch in enumerate(cells):
            x = 90 + 180 * col
            if ch != " ":
                sh.text(c, ch, x, ly)
                sh.draw(c, f"spr_count{row}{col + 1}", x, by, 1)
    sh.draw(c, "spr_play_button", 540, 560)
    sh.draw(c, "spr_settings_button", 540, 780)
    sh.draw(c, "spr_tutorial_button", 540, 940)
    sh.draw(c, "spr_challenges_button", 540, 1100)
    sh.text(c, "Total Score: 12000", 15, 1883, "left")
    for x, fr in ((200, 3), (800, 20)):
        sh.draw(c, "spr_falling_letter", x, 300, fr, 0.5)
    sh.draw(c, "spr_letters", 960, 1262)
    c.save(out / "mock_title.png")


def mock_menus(sh, out):
    c = Image.new("RGBA", (1080 * 4, 1920), (0, 0, 0, 255))
    # settings column
    s = sh.frame("spr_background").copy()
    sh.draw(s, "spr_pause_backdrop", 540, 960)
    ys = [107 + k * (243 + 6 / 7) for k in range(1, 7)]
    for (label, value, on), y in zip((("CHECK:", " MANUAL", 0), ("MUSIC:", " ON", 1), ("SFX:", " OFF", 0)), ys):
        sh.draw(s, "spr_toggle", 540, y, on)
        sh.text(s, label, 540, y, "right")
        sh.text(s, value, 540, y, "left")
    for label, y, fr in zip(("PLAY", "MENU", "EXIT"), ys[3:], (0, 1, 0)):
        sh.draw(s, "spr_button", 540, y, fr)
        sh.text(s, label, 540, y)
    c.paste(s, (0, 0))
    # game over
    s = sh.frame("spr_background").copy()
    sh.draw(s, "spr_lose_screen", 540, 960)
    sh.text(s, "HIGH SCORE: ", 690, 391.5, "right")
    sh.text(s, "2750", 690, 391.5, "left")
    sh.text(s, "SCORE: ", 690, 676, "right")
    sh.text(s, "105", 690, 676, "left")
    for label, y in (("RESET", 960.5), ("MENU", 1245), ("EXIT", 1529.5)):
        sh.draw(s, "spr_button", 540, y)
        sh.text(s, label, 540, y)
    c.paste(s, (1080, 0))
    # challenge card
    s = sh.frame("spr_background").copy()
    sh.draw(s, "spr_challenge_card", 540, 960, 1)
    sh.text(s, "Challenge 28", 540, 450)
    sh.text(s, "Cross Your T's And", 540, 690)
    sh.text(s, "Dot Your I's: ", 540, 790)
    sh.text(s, " Only words with both", 540, 890)
    sh.text(s, "High Score: 420", 540, 1130)
    sh.text(s, "PLAY", 540, 1470)
    sh.draw(s, "spr_list_controller", 540, 960)
    sh.text(s, "Total Score: 29000", 15, 1883, "left")
    sh.text(s, "Back", 1065, 1883, "right")
    c.paste(s, (2160, 0))
    # mode list
    s = sh.frame("spr_background").copy()
    sh.draw(s, "spr_mode_panel", 540, 960)
    for y, title in zip((550, 1125, 1700), ("Normal Mode:", "Zen Mode:", "Endless Mode")):
        sh.text(s, title, 540, y - 350)
        sh.text(s, "Easier,  relaxed  game  play -", 540, y - 230, scale=0.7)
        sh.text(s, "Points  will  not  count  towards", 540, y - 170, scale=0.7)
        sh.text(s, "Play", 540, y)
    sh.draw(s, "spr_list_controller", 540, 960)
    sh.text(s, "Total Score: 29000", 15, 1883, "left")
    sh.text(s, "Back", 1065, 1883, "right")
    c.paste(s, (3240, 0))
    c.save(out / "mock_menus.png")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", type=Path, default=Path(__file__).resolve().parent.parent / "assets")
    ap.add_argument("--out", type=Path, default=Path("/tmp"))
    args = ap.parse_args()
    sh = Sheet(args.assets / "sprites")
    contact_sheet(sh, args.out)
    mock_play(sh, args.out)
    mock_title(sh, args.out)
    mock_menus(sh, args.out)
    print(f"wrote previews to {args.out}")


if __name__ == "__main__":
    main()
