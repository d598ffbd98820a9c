#!/usr/bin/python3
"""Print how many bytes of RGBA the sprite set decodes to.

For every sprite of sprites.txt: the whole frames (frames x width x height,
what the images held before they were trimmed) and the image as shipped
(its PNG's size, frames of the trim rectangle), 4 bytes a pixel; then the
totals. Also checks that each PNG has the size its trim columns give.

Usage: tools/sprite_pixels.py [--assets DIR] [--quiet]
Needs Debian's python3-pil.
"""

import argparse
import sys
from pathlib import Path

from PIL import Image


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", type=Path, default=Path(__file__).resolve().parent.parent / "assets")
    ap.add_argument("--quiet", action="store_true", help="print the totals only")
    args = ap.parse_args()
    sprite_dir = args.assets / "sprites"
    whole_total = shipped_total = 0
    problems = []
    for line in (sprite_dir / "sprites.txt").read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        name, *numbers = line.split()
        frames, w, h = (int(v) for v in numbers[:3])
        tw, th = (int(v) for v in numbers[11:13]) if len(numbers) == 13 else (w, h)
        with Image.open(sprite_dir / f"{name}.png") as png:  # reads the header only
            pw, ph = png.size
        if (pw, ph) != (frames * tw, th):
            problems.append(f"{name}.png is {pw}x{ph}, sprites.txt says {frames} frames of {tw}x{th}")
        whole, shipped = frames * w * h * 4, pw * ph * 4
        whole_total += whole
        shipped_total += shipped
        if not args.quiet:
            print(f"{name:24s} {whole:>11,} -> {shipped:>11,} bytes")
    print(f"decoded sprite pixels: {whole_total:,} bytes of RGBA in whole frames, "
          f"{shipped_total:,} as shipped ({shipped_total / whole_total:.1%})")
    for p in problems:
        print(f"error: {p}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
