"""Drawing helpers: supersampled shapes, gradients, shadows and emoji rendering.

Everything here is deterministic: no clocks, no unseeded randomness, fixed
supersampling, so the same inputs always give the same pixels.
"""
import math
import os
import subprocess

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

SS = 4  # supersampling factor for antialiased shapes

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TWEMOJI = os.path.join(HERE, "node_modules", "@twemoji", "svg")


def rgba(hexcolour, alpha=255):
    h = hexcolour.lstrip("#")
    if len(h) == 8:
        return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4, 6))
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), alpha)


def blank(w, h):
    return Image.new("RGBA", (w, h), (0, 0, 0, 0))


class Mask:
    """A supersampled greyscale coverage mask; draw on .d in unscaled units via helpers."""

    def __init__(self, w, h, ss=SS):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("L", (w * ss, h * ss), 0)
        self.d = ImageDraw.Draw(self.img)

    def _s(self, pts):
        return [(x * self.ss, y * self.ss) for x, y in pts]

    def ellipse(self, cx, cy, rx, ry=None, fill=255):
        ry = rx if ry is None else ry
        s = self.ss
        self.d.ellipse([(cx - rx) * s, (cy - ry) * s, (cx + rx) * s - 1, (cy + ry) * s - 1], fill=fill)
        return self

    def rrect(self, x0, y0, x1, y1, r, fill=255):
        s = self.ss
        self.d.rounded_rectangle([x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], radius=r * s, fill=fill)
        return self

    def poly(self, pts, fill=255):
        self.d.polygon(self._s(pts), fill=fill)
        return self

    def line(self, pts, width, fill=255, round_caps=True):
        s = self.ss
        self.d.line(self._s(pts), fill=fill, width=int(round(width * s)), joint="curve")
        if round_caps:
            for x, y in (pts[0], pts[-1]):
                self.ellipse(x, y, width / 2, fill=fill)
        return self

    def arc_line(self, cx, cy, r, a0, a1, width, fill=255, steps=48):
        pts = [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
                cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]
        return self.line(pts, width, fill)

    def result(self):
        return self.img.resize((self.w, self.h), Image.BOX)


def paint(mask, colour):
    """An RGBA layer of one colour (or an RGBA image of the same size) covering mask."""
    if isinstance(colour, Image.Image):
        layer = colour.copy()
        a = np.asarray(layer.getchannel("A"), dtype=np.uint16) * np.asarray(mask, dtype=np.uint16) // 255
        layer.putalpha(Image.fromarray(a.astype(np.uint8), "L"))
        return layer
    layer = Image.new("RGBA", mask.size, colour[:3] + (255,))
    alpha = colour[3] if len(colour) > 3 else 255
    if alpha != 255:
        mask = mask.point(lambda v: v * alpha // 255)
    layer.putalpha(mask)
    return layer


def over(base, layer, xy=(0, 0)):
    if layer.size == base.size and xy == (0, 0):
        return Image.alpha_composite(base, layer)
    tmp = blank(*base.size)
    tmp.paste(layer, xy)
    return Image.alpha_composite(base, tmp)


def vgrad(w, h, stops):
    """Vertical gradient; stops = [(t, '#rrggbb' or rgba tuple), ...] with t from 0 (top) to 1."""
    stops = [(t, rgba(c) if isinstance(c, str) else c) for t, c in stops]
    t = (np.arange(h, dtype=np.float64) + 0.5) / h
    cols = np.zeros((h, 4))
    for ch in range(4):
        cols[:, ch] = np.interp(t, [s[0] for s in stops], [s[1][ch] for s in stops])
    row = np.clip(np.round(cols), 0, 255).astype(np.uint8)
    arr = np.repeat(row[:, None, :], w, axis=1)
    return Image.fromarray(arr, "RGBA")


def radial(w, h, cx, cy, r, inner, outer):
    """Radial gradient from inner colour at (cx, cy) to outer at distance r and beyond."""
    inner = rgba(inner) if isinstance(inner, str) else inner
    outer = rgba(outer) if isinstance(outer, str) else outer
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float64)
    t = np.clip(np.hypot(xx + 0.5 - cx, yy + 0.5 - cy) / r, 0, 1)[..., None]
    arr = np.array(inner, dtype=np.float64) * (1 - t) + np.array(outer, dtype=np.float64) * t
    return Image.fromarray(np.clip(np.round(arr), 0, 255).astype(np.uint8), "RGBA")


def shadow(img, blur, colour=(40, 20, 60, 90), offset=(0, 6)):
    """A soft shadow layer of img's silhouette, same size as img, shifted by offset."""
    a = img.getchannel("A")
    if blur > 0:
        a = a.filter(ImageFilter.GaussianBlur(blur))
    sh = paint(a, colour)
    out = blank(*img.size)
    out.paste(sh, offset)
    return out


def with_shadow(img, blur=6, colour=(40, 20, 60, 90), offset=(0, 6)):
    return Image.alpha_composite(shadow(img, blur, colour, offset), img)


def outline(img, width, colour):
    """img with a solid outline of width pixels around its silhouette (grown alpha)."""
    a = img.getchannel("A").filter(ImageFilter.MaxFilter(width * 2 + 1))
    return Image.alpha_composite(paint(a, colour), img)


def multiply_alpha(img, factor):
    out = img.copy()
    out.putalpha(img.getchannel("A").point(lambda v: int(v * factor)))
    return out


_emoji_cache = {}


def emoji(code, size, cache_dir):
    """A Twemoji glyph rendered by rsvg-convert at size x size pixels."""
    key = (code, size)
    if key in _emoji_cache:
        return _emoji_cache[key].copy()
    src = os.path.join(TWEMOJI, code + ".svg")
    os.makedirs(cache_dir, exist_ok=True)
    dst = os.path.join(cache_dir, f"{code}-{size}.png")
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-f", "png", "-o", dst, src], check=True)
    img = Image.open(dst).convert("RGBA")
    img.load()
    _emoji_cache[key] = img
    return img.copy()


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_star(size, fill, r_in_ratio=0.48, pad=0.06, soft=0.0):
    """A five-pointed star with softly rounded tips."""
    m = Mask(size, size)
    c = size / 2
    r = size * (0.5 - pad)
    pts = star_points(c, c + r * 0.06, r, r * r_in_ratio)
    m.poly(pts)
    img = m.result()
    # round the tips a little: blur then re-threshold softly
    img = img.filter(ImageFilter.GaussianBlur(size * 0.025))
    img = img.point(lambda v: max(0, min(255, (v - 90) * 255 // 90)))
    return paint(img, fill)


def snowflake(size, colour=(255, 255, 255, 255), arm=0.085, branch=True):
    """A six-armed snowflake with rounded strokes."""
    m = Mask(size, size)
    c = size / 2
    r = size * 0.44
    w = size * arm
    for k in range(6):
        a = math.radians(90 + k * 60)
        ex, ey = c + r * math.cos(a), c - r * math.sin(a)
        m.line([(c, c), (ex, ey)], w)
        if branch:
            for f, bl in ((0.52, 0.30), (0.78, 0.2)):
                bx, by = c + r * f * math.cos(a), c - r * f * math.sin(a)
                for s in (-1, 1):
                    b = a + s * math.radians(50)
                    m.line([(bx, by), (bx + r * bl * math.cos(b), by - r * bl * math.sin(b))], w * 0.8)
    m.ellipse(c, c, w * 1.3)
    return paint(m.result(), colour)


def tinted(img, colour):
    """Replace the colour of img, keeping its alpha."""
    return paint(img.getchannel("A"), colour)
