"""Small drawing kit for the sprite generator.

A Canvas draws at SS times the final size and averages down when finished,
which gives smooth, anti-aliased edges. Coordinates are always given in final
pixels (floats are fine). A fill is either an (r, g, b[, a]) colour or a
gradient made by vgrad or radial.
"""

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

SS = 4


def rgba(colour, alpha=None):
    """'#rrggbb' or a tuple -> (r, g, b, a); alpha (0..1) overrides."""
    if isinstance(colour, str):
        c = colour.lstrip("#")
        t = tuple(int(c[i:i + 2], 16) for i in (0, 2, 4)) + (255,)
    else:
        t = tuple(colour) + ((255,) if len(colour) == 3 else ())
    if alpha is not None:
        t = t[:3] + (round(255 * alpha),)
    return t


def mix(c0, c1, t):
    a, b = rgba(c0), rgba(c1)
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(4))


def _ramp(t, c0, c1):
    a = np.array(rgba(c0), dtype=np.float32)
    b = np.array(rgba(c1), dtype=np.float32)
    t = np.clip(t, 0.0, 1.0)[..., None]
    return (a + (b - a) * t).round().astype(np.uint8)


def vgrad(y0, y1, c0, c1):
    """Vertical gradient from c0 at y0 to c1 at y1."""
    def make(size, ss):
        w, h = size
        y = (np.arange(h, dtype=np.float32) + 0.5) / ss
        t = (y - y0) / max(y1 - y0, 1e-6)
        col = _ramp(t, c0, c1)[:, None, :]
        return Image.fromarray(np.repeat(col, w, axis=1), "RGBA")
    return make


def radial(cx, cy, r, c0, c1):
    """Radial gradient: c0 at the centre, c1 at radius r and beyond."""
    def make(size, ss):
        w, h = size
        x = (np.arange(w, dtype=np.float32) + 0.5) / ss - cx
        y = (np.arange(h, dtype=np.float32) + 0.5) / ss - cy
        d = np.sqrt(x[None, :] ** 2 + y[:, None] ** 2) / max(r, 1e-6)
        return Image.fromarray(_ramp(d, c0, c1), "RGBA")
    return make


class Canvas:
    def __init__(self, w, h, ss=None):
        self.w, self.h = w, h
        self.ss = ss or (2 if w * h > 600_000 else SS)    # big overlays need less
        self.size = (w * self.ss, h * self.ss)
        self.img = Image.new("RGBA", self.size, (0, 0, 0, 0))

    # --- masks (L images at the working scale) ---
    def mask(self):
        return Image.new("L", self.size, 0)

    def _s(self, box):
        return [v * self.ss for v in box]

    def m_rrect(self, box, r):
        m = self.mask()
        ImageDraw.Draw(m).rounded_rectangle(self._s(box), radius=r * self.ss, fill=255)
        return m

    def m_ellipse(self, box):
        m = self.mask()
        ImageDraw.Draw(m).ellipse(self._s(box), fill=255)
        return m

    def m_poly(self, pts):
        m = self.mask()
        ImageDraw.Draw(m).polygon([(x * self.ss, y * self.ss) for x, y in pts], fill=255)
        return m

    def m_line(self, pts, width):
        """A polyline with round joints and ends."""
        m = self.mask()
        d = ImageDraw.Draw(m)
        sp = [(x * self.ss, y * self.ss) for x, y in pts]
        d.line(sp, fill=255, width=round(width * self.ss), joint="curve")
        r = width * self.ss / 2
        for x, y in (sp[0], sp[-1]):
            d.ellipse([x - r, y - r, x + r, y + r], fill=255)
        return m

    # --- mask arithmetic ---
    @staticmethod
    def m_and(a, b):
        return ImageChops.multiply(a, b)

    @staticmethod
    def m_sub(a, b):
        return ImageChops.subtract(a, b)

    @staticmethod
    def m_or(a, b):
        return ImageChops.lighter(a, b)

    def m_shift(self, m, dx, dy):
        out = Image.new("L", m.size, 0)
        out.paste(m, (round(dx * self.ss), round(dy * self.ss)))
        return out

    def m_blur(self, m, radius):
        return m.filter(ImageFilter.GaussianBlur(radius * self.ss))

    @staticmethod
    def m_scale(m, k):
        return m.point(lambda v: min(255, round(v * k)))

    # --- painting ---
    def fill(self, mask, fill, alpha=1.0):
        if callable(fill):
            layer = fill(self.size, self.ss)
        else:
            layer = Image.new("RGBA", self.size, rgba(fill))
        a = ImageChops.multiply(layer.getchannel("A"), mask)
        if alpha != 1.0:
            a = a.point(lambda v: round(v * alpha))
        layer.putalpha(a)
        self.img.alpha_composite(layer)

    def shadow(self, mask, dx=0, dy=4, blur=4, colour=(0, 0, 0), alpha=0.35):
        self.fill(self.m_blur(self.m_shift(mask, dx, dy), blur), colour, alpha)

    def rrect(self, box, r, fill, alpha=1.0):
        m = self.m_rrect(box, r)
        self.fill(m, fill, alpha)
        return m

    def ellipse(self, box, fill, alpha=1.0):
        m = self.m_ellipse(box)
        self.fill(m, fill, alpha)
        return m

    def poly(self, pts, fill, alpha=1.0):
        m = self.m_poly(pts)
        self.fill(m, fill, alpha)
        return m

    def line(self, pts, width, fill, alpha=1.0):
        m = self.m_line(pts, width)
        self.fill(m, fill, alpha)
        return m

    def image(self):
        """The finished picture at its final size."""
        small = self.img.convert("RGBa").resize((self.w, self.h), Image.BOX)
        return small.convert("RGBA")


def over(base, top, x=0, y=0):
    """A copy of base with top (final scale) composited at (x, y)."""
    out = base.copy()
    layer = Image.new("RGBA", base.size, (0, 0, 0, 0))
    layer.paste(top, (x, y))
    out.alpha_composite(layer)
    return out

