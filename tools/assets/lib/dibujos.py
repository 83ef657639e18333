"""The colouring game's line-art pages: an OpenMoji black line drawing on a framed page with a
ground line and a few simple shapes around it, rendered by rsvg-convert as black lines on a
transparent page (alpha only matters to the zone map), and a check that the lines close regions.
"""
import math
import os
import re
import subprocess

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OPENMOJI = os.path.join(HERE, "node_modules", "openmoji", "black", "svg")

# the page: the canvas's reference width and the drawing rectangle's aspect (1 : 1.5625)
W, H = 768, 1200
LINE = 14.0  # line width in page pixels: wide enough that the bilinear stretch keeps regions closed
INSET = 18  # the frame's distance from the page edge
GROUND = 1000  # y of the ground line


# each page: key, OpenMoji code, how the drawing stands, extra closing strokes in the emoji's own
# 72-unit grid (where the original leaves a region open), and the shapes around it
PAGES = (
    {"key": "castillo", "code": "1F3F0", "sit": True, "width": 580,
     "decor": [("sun", 130, 170, 62), ("cloud", 520, 150, 210), ("cloud", 330, 300, 150)]},
    {"key": "unicornio", "code": "1F984", "sit": True, "width": 580,
     "close": [[(32.5, 41.89), (32.65, 37.4)], [(45.13, 48.26), (45.13, 60.65)], [(56.0, 58.98), (56.0, 60.65)], [(64.5, 54.02), (64.5, 60.65)]],
     "decor": [("star", 130, 150, 50), ("star", 640, 240, 42), ("cloud", 450, 120, 200), ("heart", 650, 1100, 40),
               ("heart", 110, 1100, 40)]},
    {"key": "muneco-de-nieve", "code": "26C4", "sit": True, "width": 580,
     "close": [[(43.42, 21.38), (43.2, 18.22)], [(28.59, 21.38), (28.8, 18.22)], [(45.82, 42.67), (42.6, 35.9)],
               [(26.19, 42.67), (29.4, 35.9)]],
     "decor": [("flake", 120, 140, 44), ("flake", 640, 130, 40), ("flake", 380, 90, 34), ("flake", 660, 380, 34),
               ("flake", 100, 400, 36)]},
    {"key": "princesa", "code": "1F478", "sit": True, "width": 580,
     "close": [[(22.16, 42.26), (24.6, 44.3)], [(49.8, 42.26), (47.4, 44.3)], [(23.06, 23.83), (24.97, 24.98)],
               [(48.9, 23.83), (47.0, 24.98)]],
     "decor": [("star", 120, 160, 50), ("heart", 640, 170, 48), ("star", 400, 110, 38), ("heart", 384, 1100, 40)]},
    {"key": "helado", "code": "1F368", "sit": True, "width": 560,
     "decor": [("sun", 620, 160, 60), ("cloud", 220, 170, 220), ("heart", 150, 1100, 38), ("heart", 618, 1100, 38)]},
    {"key": "mariposa", "code": "1F98B", "sit": False, "width": 680, "centre": 560,
     "close": [[(29.09, 31.43), (32.4, 29.6)], [(32.1, 44.07), (34.6, 44.6)], [(42.91, 31.43), (39.6, 29.6)],
               [(39.9, 44.07), (37.4, 44.6)]],
     "decor": [("sun", 130, 150, 58), ("cloud", 540, 140, 200), ("flower", 150, 1080, 50), ("flower", 618, 1080, 50),
               ("flower", 384, 1095, 44)]},
    {"key": "gatito", "code": "1F431", "sit": True, "width": 580,
     "close": [[(15.87, 48.48), (15.87, 65.98)], [(56.06, 48.33), (56.06, 65.98)]],
     "decor": [("heart", 130, 170, 50), ("heart", 640, 170, 50), ("star", 384, 130, 44)]},
    {"key": "pastel", "code": "1F382", "sit": True, "width": 580,
     "close": [[(12, 32), (12, 36)], [(60, 32), (60, 36)]],
     "decor": [("star", 120, 170, 46), ("star", 650, 170, 46), ("heart", 384, 140, 46), ("heart", 200, 1100, 36),
               ("heart", 568, 1100, 36)]},
    {"key": "flor", "code": "1F33C", "sit": True, "width": 580,
     "decor": [("sun", 130, 160, 60), ("cloud", 540, 150, 210), ("flower", 640, 1085, 46), ("flower", 128, 1085, 46)]},
    {"key": "pez", "code": "1F41F", "sit": False, "width": 660, "centre": 560, "water": True,
     "decor": [("bubble", 140, 220, 46), ("bubble", 230, 120, 30), ("bubble", 620, 300, 38), ("bubble", 560, 170, 26),
               ("shell", 200, 1100, 50), ("shell", 560, 1100, 50)]},
    {"key": "casa", "code": "1F3E0", "sit": True, "width": 580,
     "decor": [("sun", 620, 150, 60), ("cloud", 220, 160, 230), ("flower", 110, 1090, 44), ("flower", 658, 1090, 44)]},
    {"key": "cohete", "code": "1F680", "sit": False, "width": 660, "centre": 520,
     "close": [[(26.4, 39.4), (32.3, 45.6)], [(20.65, 45.06), (23.6, 47.67), (26.89, 51.29)]],
     "decor": [("star", 330, 110, 40), ("star", 620, 900, 46), ("star", 330, 930, 34), ("moon", 130, 170, 58),
               ("planet", 384, 1085, 56)]},
)


def _fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def _emoji_body(code, stroke_factor):
    with open(os.path.join(OPENMOJI, code + ".svg"), encoding="utf-8") as f:
        text = f.read()
    body = text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")]
    return re.sub(r'stroke-width="([0-9.]+)"', lambda m: f'stroke-width="{_fmt(float(m.group(1)) * stroke_factor)}"', body)


def _render(svg_text, path, work):
    src = os.path.join(work, os.path.basename(path) + ".svg")
    with open(src, "w", encoding="utf-8") as f:
        f.write(svg_text)
    subprocess.run(["rsvg-convert", "-w", str(W), "-h", str(H), "-f", "png", "-o", path, src], check=True)
    img = Image.open(path)
    img.load()
    return np.asarray(img.convert("RGBA"))[..., 3]


def _svg(inner):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
            f'<g fill="none" stroke="#000000" stroke-width="{_fmt(LINE)}" stroke-linecap="round" '
            f'stroke-linejoin="round">{inner}</g></svg>')


def _content_box(code, work):
    """The emoji's ink box in its 72-unit grid (rendered once at 10 pixels per unit)."""
    body = _emoji_body(code, 1.0)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="720" height="720" viewBox="0 0 72 72">'
           f'{body}</svg>')
    src = os.path.join(work, f"box-{code}.svg")
    dst = os.path.join(work, f"box-{code}.png")
    with open(src, "w", encoding="utf-8") as f:
        f.write(svg)
    subprocess.run(["rsvg-convert", "-f", "png", "-o", dst, src], check=True)
    a = np.asarray(Image.open(dst).convert("RGBA"))[..., 3]
    ys, xs = np.nonzero(a > 0)
    return xs.min() / 10, ys.min() / 10, (xs.max() + 1) / 10, (ys.max() + 1) / 10


# -- shapes around the drawing (page pixels) --------------------------------------------------

def _star(cx, cy, r):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.5
        a = math.radians(-90 + i * 36)
        pts.append(f"{_fmt(cx + rr * math.cos(a))},{_fmt(cy + rr * math.sin(a))}")
    return f'<polygon points="{" ".join(pts)}"/>'


def _heart(cx, cy, s):
    f = _fmt
    return (f'<path d="M{f(cx)},{f(cy + s)} C{f(cx - s * 1.6)},{f(cy - s * 0.1)} {f(cx - s * 0.9)},{f(cy - s * 1.3)} '
            f'{f(cx)},{f(cy - s * 0.45)} C{f(cx + s * 0.9)},{f(cy - s * 1.3)} {f(cx + s * 1.6)},{f(cy - s * 0.1)} '
            f'{f(cx)},{f(cy + s)} Z"/>')


def _cloud(cx, cy, w):
    f = _fmt
    x0, x1, yb = cx - w / 2, cx + w / 2, cy + w * 0.18
    return (f'<path d="M{f(x0 + w * 0.08)},{f(yb)} '
            f'C{f(x0 - w * 0.08)},{f(yb)} {f(x0 - w * 0.06)},{f(yb - w * 0.3)} {f(x0 + w * 0.16)},{f(yb - w * 0.26)} '
            f'C{f(x0 + w * 0.16)},{f(yb - w * 0.56)} {f(x0 + w * 0.52)},{f(yb - w * 0.62)} {f(x0 + w * 0.58)},{f(yb - w * 0.36)} '
            f'C{f(x0 + w * 0.72)},{f(yb - w * 0.52)} {f(x1 + w * 0.06)},{f(yb - w * 0.38)} {f(x1 - w * 0.06)},{f(yb - w * 0.18)} '
            f'C{f(x1 + w * 0.08)},{f(yb - w * 0.12)} {f(x1 + w * 0.04)},{f(yb)} {f(x1 - w * 0.08)},{f(yb)} Z"/>')


def _sun(cx, cy, r):
    rays = []
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        rays.append(f'<line x1="{_fmt(cx + r * 1.3 * math.cos(a))}" y1="{_fmt(cy + r * 1.3 * math.sin(a))}" '
                    f'x2="{_fmt(cx + r * 1.65 * math.cos(a))}" y2="{_fmt(cy + r * 1.65 * math.sin(a))}"/>')
    return f'<circle cx="{_fmt(cx)}" cy="{_fmt(cy)}" r="{_fmt(r)}"/>' + "".join(rays)


def _flake(cx, cy, r):
    out = []
    for k in range(3):
        a = math.radians(90 + k * 60)
        dx, dy = r * math.cos(a), r * math.sin(a)
        out.append(f'<line x1="{_fmt(cx - dx)}" y1="{_fmt(cy - dy)}" x2="{_fmt(cx + dx)}" y2="{_fmt(cy + dy)}"/>')
    return "".join(out)


def _flower(cx, cy, r):
    """Five round petals around a round middle, as one closed outline plus the middle."""
    f = _fmt
    pr = r * 0.42
    pts = []
    for k in range(5):
        a = math.radians(-90 + k * 72)
        pts.append((cx + r * 0.62 * math.cos(a), cy + r * 0.62 * math.sin(a)))
    d = []
    for k in range(5):
        a0 = math.radians(-90 + k * 72 - 36)
        a1 = math.radians(-90 + k * 72 + 36)
        # the valley points between petals lie on a circle of radius 0.5 r
        p0 = (cx + r * 0.5 * math.cos(a0), cy + r * 0.5 * math.sin(a0))
        p1 = (cx + r * 0.5 * math.cos(a1), cy + r * 0.5 * math.sin(a1))
        if k == 0:
            d.append(f"M{f(p0[0])},{f(p0[1])}")
        d.append(f"A{f(pr)},{f(pr)} 0 1 1 {f(p1[0])},{f(p1[1])}")
    return f'<path d="{" ".join(d)} Z"/><circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r * 0.22)}"/>'


def _bubble(cx, cy, r):
    return f'<circle cx="{_fmt(cx)}" cy="{_fmt(cy)}" r="{_fmt(r)}"/>'


def _shell(cx, cy, r):
    f = _fmt
    ribs = "".join(f'<line x1="{f(cx)}" y1="{f(cy + r * 0.55)}" x2="{f(cx + r * 0.95 * math.cos(math.radians(a)))}" '
                   f'y2="{f(cy + r * 0.55 - r * 0.95 * math.sin(math.radians(a)))}"/>' for a in (50, 90, 130))
    return (f'<path d="M{f(cx - r)},{f(cy + r * 0.55)} A{f(r)},{f(r)} 0 0 1 {f(cx + r)},{f(cy + r * 0.55)} Z"/>' + ribs)


def _moon(cx, cy, r):
    """A crescent: the outer arc of a circle and a wider, flatter arc back to its tips."""
    f = _fmt
    return (f'<path d="M{f(cx + r * 0.2)},{f(cy - r)} A{f(r)},{f(r)} 0 1 0 {f(cx + r * 0.2)},{f(cy + r)} '
            f'A{f(r * 1.3)},{f(r * 1.3)} 0 0 1 {f(cx + r * 0.2)},{f(cy - r)} Z"/>')


def _planet(cx, cy, r):
    f = _fmt
    return (f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"/>'
            f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(r * 1.75)}" ry="{f(r * 0.42)}"/>')


SHAPES = {"star": _star, "heart": _heart, "cloud": _cloud, "sun": _sun, "flake": _flake, "flower": _flower,
          "bubble": _bubble, "shell": _shell, "moon": _moon, "planet": _planet}


def _frame():
    i = INSET
    return (f'<rect x="{i}" y="{i}" width="{W - 2 * i}" height="{H - 2 * i}" rx="64" ry="64"/>')


def _ground(water):
    f = _fmt
    i = INSET
    if water:
        # the sea bed: a gentle wave from frame to frame
        pts = [(i, GROUND + 20)] + [(x, GROUND + 16 * math.sin((x - i) / 70)) for x in range(i + 8, W - i, 8)] + [(W - i, GROUND + 20)]
        return '<polyline points="' + " ".join(f"{f(x)},{f(y)}" for x, y in pts) + '"/>'
    # a flat middle where the drawing stands, rising into small hills at the sides
    return (f'<path d="M{i},{GROUND - 44} C{i + 30},{GROUND - 50} {i + 40},{GROUND} {i + 70},{GROUND} '
            f'L{W - i - 70},{GROUND} C{W - i - 40},{GROUND} {W - i - 30},{GROUND - 50} {W - i},{GROUND - 44}"/>')


def page_svg(page, work):
    x0, y0, x1, y1 = _content_box(page["code"], work)
    cw, ch = x1 - x0, y1 - y0
    k = min(page["width"] / cw, (GROUND - 300) / ch)
    # the original's strokes are 2 units wide: scale them to LINE page pixels
    body = _emoji_body(page["code"], LINE / (2 * k))
    for pts in page.get("close", ()):
        # closing strokes where the original leaves a region open, in the same line style
        body += (f'<polyline points="{" ".join(f"{x},{y}" for x, y in pts)}" fill="none" stroke="#000000" '
                 f'stroke-linecap="round" stroke-linejoin="round" stroke-width="{_fmt(LINE / k)}"/>')
    # ink box bottom = stroke end + half a line; a sitting drawing's stroke ends lie on the ground
    if page["sit"]:
        bottom = GROUND + LINE / 2
    else:
        bottom = page["centre"] + ch * k / 2
    ink_line = LINE / 2  # the box was measured with 2-unit strokes: 1 unit of ink beyond the path
    tx = W / 2 - (x0 + cw / 2) * k
    ty = bottom - y1 * k + (1 * k - ink_line)
    parts = [_frame(), _ground(page.get("water", False))]
    for shape, *args in page["decor"]:
        parts.append(SHAPES[shape](*args))
    parts.append(f'<g transform="translate({_fmt(tx)},{_fmt(ty)}) scale({k:.5f})" fill="#000000" stroke="none">{body}</g>')
    return _svg("".join(parts))


def render_page(page, work):
    """The page as an RGBA image: black lines, alpha from the rendering, transparent elsewhere."""
    path = os.path.join(work, f"dibujo-{page['key']}.png")
    a = _render(page_svg(page, work), path, work)
    rgba = np.zeros((H, W, 4), dtype=np.uint8)
    rgba[..., 3] = a
    return Image.fromarray(rgba, "RGBA")


# -- zones --------------------------------------------------------------------------------------

def zones(alpha, threshold=110, labels=False):
    """Region sizes of the non-line pixels (alpha below threshold), 4-connected, largest first.

    Run-length union-find: each row's runs of free pixels join the overlapping runs of the row above.
    """
    free = np.asarray(alpha) < threshold
    h, w = free.shape
    parent = []

    def find(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    sizes = []
    runs = []
    prev = []
    for y in range(h):
        row = free[y]
        d = np.diff(np.concatenate(([0], row.view(np.int8), [0])))
        starts, ends = np.nonzero(d == 1)[0], np.nonzero(d == -1)[0]
        cur = []
        j = 0
        for s, e in zip(starts.tolist(), ends.tolist()):
            idx = len(parent)
            parent.append(idx)
            sizes.append(e - s)
            while j < len(prev) and prev[j][1] <= s:
                j += 1
            k = j
            while k < len(prev) and prev[k][0] < e:
                a, b = find(prev[k][2]), find(idx)
                if a != b:
                    parent[b] = a
                k += 1
            cur.append((s, e, idx))
            runs.append((y, s, e))
        prev = cur
    total = {}
    for i, sz in enumerate(sizes):
        r = find(i)
        total[r] = total.get(r, 0) + sz
    if labels:
        return [find(i) for i in range(len(sizes))], runs
    return sorted(total.values(), reverse=True)
