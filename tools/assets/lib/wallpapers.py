"""The six home-screen wallpapers, 1242 x 2688 portrait, drawn in code with flat shapes."""
import math

import numpy as np
from PIL import Image, ImageFilter

import art
from art import Mask, over, paint, rgba, vgrad

W, H = 1242, 2688
SSW = 2  # lighter supersampling for the large canvases


def _m():
    return Mask(W, H, ss=SSW)


def _rand(seed):
    return np.random.default_rng(seed)


def _sparkle(m, x, y, r):
    """A four-pointed twinkle."""
    k = r * 0.22
    m.poly([(x, y - r), (x + k, y - k), (x + r, y), (x + k, y + k), (x, y + r), (x - k, y + k), (x - r, y), (x - k, y - k)])


def _flakes(img, rng, count, size_range, colours, alpha_range, avoid_band=None):
    for i in range(count):
        s = int(rng.uniform(*size_range))
        x = rng.uniform(-s * 0.3, W + s * 0.3)
        y = rng.uniform(-s * 0.3, H + s * 0.3)
        rot = rng.uniform(0, 60)
        col = colours[i % len(colours)]
        a = int(rng.uniform(*alpha_range))
        flake = art.snowflake(s, (col[0], col[1], col[2], a), arm=0.075).rotate(rot, Image.BICUBIC)
        img = over(img, flake, (int(x - s / 2), int(y - s / 2)))
    return img


def _hill(m, base_y, amp, phase, waves=1.0, extra=()):
    pts = [(x, base_y - amp * math.sin(math.pi * waves * x / W + phase)) for x in range(0, W + 1, 6)]
    m.poly(pts + [(W, H), (0, H)])
    for cx, cy, rx, ry in extra:
        m.ellipse(cx, cy, rx, ry)
    return m


def _pine(m, x, base, h):
    w = h * 0.55
    for k, f in enumerate((0.0, 0.3, 0.55)):
        top = base - h + h * f
        m.poly([(x, top), (x + w * (0.55 + 0.18 * k) / 1.2, top + h * 0.45), (x - w * (0.55 + 0.18 * k) / 1.2, top + h * 0.45)])
    m.rrect(x - h * 0.05, base - h * 0.12, x + h * 0.05, base, 4)


def rosa():
    img = vgrad(W, H, [(0, "#FF92C2"), (0.5, "#FFC3DD"), (1, "#FFE6F1")])
    rng = _rand(11)
    for i in range(14):
        r = rng.uniform(90, 260)
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        img = over(img, paint(_m().ellipse(x, y, r).result(), (255, 255, 255, int(rng.uniform(28, 60)))))
    m = _m()
    for i in range(26):
        _sparkle(m, rng.uniform(40, W - 40), rng.uniform(40, H - 40), rng.uniform(14, 34))
    img = over(img, paint(m.result(), (255, 255, 255, 190)))
    hearts = _m()
    for i in range(9):
        x, y, s = rng.uniform(80, W - 80), rng.uniform(120, H - 120), rng.uniform(26, 48)
        hearts.ellipse(x - s * 0.5, y, s * 0.55).ellipse(x + s * 0.5, y, s * 0.55)
        hearts.poly([(x - s * 1.02, y + s * 0.15), (x + s * 1.02, y + s * 0.15), (x, y + s * 1.25)])
    img = over(img, paint(hearts.result(), (255, 110, 170, 120)))
    return img.convert("RGB")


def colinas():
    img = vgrad(W, H, [(0, "#6CC7FF"), (0.55, "#BFEAFF"), (1, "#E8F7FF")])
    img = over(img, paint(_m().ellipse(960, 420, 210).result(), (255, 246, 200, 90)))
    img = over(img, paint(_m().ellipse(960, 420, 140).result(), rgba("#FFE27A")))
    clouds = _m()
    for cx, cy, s in ((260, 360, 1.0), (700, 700, 0.8), (300, 1050, 0.7), (1000, 1250, 0.9)):
        for dx, dy, r in ((-110, 20, 80), (-20, -30, 110), (90, 10, 85), (0, 40, 90)):
            clouds.ellipse(cx + dx * s, cy + dy * s, r * s)
    img = over(img, paint(clouds.result(), (255, 255, 255, 230)))
    img = over(img, paint(_hill(_m(), 1700, 160, 0.2, 1.4).result(), rgba("#D8D0FF")))
    img = over(img, paint(_hill(_m(), 1950, 130, 1.6, 1.1).result(), rgba("#B9E6FF")))
    trees = _m()
    for x, b, h in ((180, 2010, 230), (320, 2040, 180), (1000, 1985, 240), (1120, 2030, 170)):
        _pine(trees, x, b, h)
    img = over(img, paint(trees.result(), rgba("#3BB89A")))
    snowcaps = _m()
    for x, b, h in ((180, 2010, 230), (320, 2040, 180), (1000, 1985, 240), (1120, 2030, 170)):
        snowcaps.poly([(x, b - h), (x + h * 0.14, b - h * 0.75), (x - h * 0.14, b - h * 0.75)])
    img = over(img, paint(snowcaps.result(), (255, 255, 255, 255)))
    img = over(img, paint(_hill(_m(), 2250, 120, 3.6, 1.0).result(), rgba("#FFFFFF")))
    img = over(img, paint(_hill(_m(), 2520, 70, 0.7, 1.6).result(), rgba("#E7F2FF")))
    return img.convert("RGB")


def copos_morados():
    img = vgrad(W, H, [(0, "#5E43CC"), (0.6, "#8E6CF2"), (1, "#B49BFF")])
    img = _flakes(img, _rand(23), 34, (90, 300), [(255, 255, 255), (210, 190, 255)], (40, 95))
    m = _m()
    rng = _rand(24)
    for i in range(80):
        m.ellipse(rng.uniform(0, W), rng.uniform(0, H), rng.uniform(4, 10))
    img = over(img, paint(m.result(), (255, 255, 255, 150)))
    return img.convert("RGB")


def copos_lila():
    img = vgrad(W, H, [(0, "#D9C4FF"), (0.55, "#EBDDFF"), (1, "#FFEFF8")])
    img = _flakes(img, _rand(31), 30, (90, 280), [(255, 255, 255), (190, 160, 255), (255, 170, 215)], (110, 190))
    m = _m()
    rng = _rand(32)
    for i in range(70):
        m.ellipse(rng.uniform(0, W), rng.uniform(0, H), rng.uniform(4, 9))
    img = over(img, paint(m.result(), (255, 255, 255, 200)))
    return img.convert("RGB")


def aurora():
    img = vgrad(W, H, [(0, "#0B1746"), (0.45, "#1B3A7E"), (1, "#3E78B8")])
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float64)
    layer = np.zeros((H, W, 4))
    for colour, y0, amp, freq, ph, thick in (("#5CFFB4", 700, 120, 1.3, 0.4, 150),
                                             ("#7CE8FF", 950, 90, 1.8, 2.0, 110),
                                             ("#FF8BDA", 1180, 110, 1.1, 4.1, 120)):
        centre = y0 + amp * np.sin(2 * np.pi * freq * xx / W + ph)
        d = (yy - centre) / thick
        # a curtain: bright at its lower edge, fading upwards
        a = np.where(d < 0, np.exp(-(d * d) * 0.6), np.exp(-(d * d) * 6.0)) * 0.55
        c = np.array(rgba(colour)[:3], dtype=np.float64)
        layer[..., :3] = layer[..., :3] * (1 - a[..., None]) + c * a[..., None]
        layer[..., 3] = 1 - (1 - layer[..., 3]) * (1 - a)
    a8 = np.clip(np.round(layer[..., 3] * 255), 0, 255).astype(np.uint8)
    rgb = np.clip(np.round(layer[..., :3] / np.maximum(layer[..., 3:], 1e-6)), 0, 255).astype(np.uint8)
    img = over(img, Image.fromarray(np.dstack([rgb, a8]), "RGBA"))
    rng = _rand(51)
    m = _m()
    for i in range(110):
        m.ellipse(rng.uniform(0, W), rng.uniform(0, 1500), rng.uniform(2.5, 6))
    img = over(img, paint(m.result(), (255, 255, 255, 220)))
    m = _m()
    for i in range(12):
        _sparkle(m, rng.uniform(40, W - 40), rng.uniform(40, 1400), rng.uniform(14, 26))
    img = over(img, paint(m.result(), (255, 255, 255, 230)))
    img = over(img, paint(_hill(_m(), 2050, 110, 0.9, 1.3).result(), rgba("#9FC4EE")))
    trees = _m()
    for x, b, h in ((120, 2110, 260), (260, 2140, 200), (1040, 2090, 270), (1170, 2130, 210), (640, 2160, 150)):
        _pine(trees, x, b, h)
    img = over(img, paint(trees.result(), rgba("#1D3B6E")))
    img = over(img, paint(_hill(_m(), 2300, 100, 2.4, 1.0).result(), rgba("#E6F1FF")))
    img = over(img, paint(_hill(_m(), 2540, 60, 0.3, 1.7).result(), rgba("#FFFFFF")))
    return img.convert("RGB")


def castillo():
    img = vgrad(W, H, [(0, "#6F5CE6"), (0.45, "#B48CF5"), (0.8, "#FFB8DA"), (1, "#FFD9EA")])
    rng = _rand(61)
    m = _m()
    for i in range(70):
        m.ellipse(rng.uniform(0, W), rng.uniform(0, 1300), rng.uniform(2.5, 6))
    for i in range(10):
        _sparkle(m, rng.uniform(40, W - 40), rng.uniform(40, 1200), rng.uniform(14, 26))
    img = over(img, paint(m.result(), (255, 255, 255, 220)))
    moon = _m().ellipse(930, 430, 120).result()
    bite = _m().ellipse(980, 395, 105).result()
    moon = Image.fromarray(np.clip(np.asarray(moon, np.int16) - np.asarray(bite, np.int16), 0, 255).astype(np.uint8), "L")
    img = over(img, paint(_m().ellipse(930, 430, 190).result(), (255, 250, 220, 40)))
    img = over(img, paint(moon, rgba("#FFF2B8")))
    # castle: towers with cone roofs and flags on a snowy hill, below the icon grid
    cx, base, k = W / 2, 2150, 0.74
    towers = [(dx * k, w * k, h * k) for dx, w, h in ((-360, 150, 720), (360, 150, 720), (-150, 130, 880),
                                                      (150, 130, 880), (0, 170, 1080))]
    walls, roofs, windows = _m(), _m(), _m()
    walls.rrect(cx - 300 * k, base - 420 * k, cx + 300 * k, base + 40, 10)
    for dx, w, h in towers:
        x0 = cx + dx - w / 2
        walls.rrect(x0, base - h, x0 + w, base + 40, 8)
        roofs.poly([(x0 - 20, base - h + 4), (x0 + w + 20, base - h + 4), (cx + dx, base - h - w * 1.35)])
        windows.rrect(cx + dx - 17, base - h + 55, cx + dx + 17, base - h + 115, 17)
    for j in range(-5, 6):
        walls.rrect(cx + j * 56 * k - 15, base - 470 * k, cx + j * 56 * k + 15, base - 410 * k, 4)
    door = _m().rrect(cx - 62, base - 150, cx + 62, base + 40, 62)
    img = over(img, paint(walls.result(), rgba("#F6ECFF")))
    img = over(img, paint(roofs.result(), rgba("#FF8CC6")))
    img = over(img, paint(windows.result(), rgba("#FFD45C")))
    img = over(img, paint(door.result(), rgba("#C9A7FF")))
    flags = _m()
    for dx, w, h in towers:
        tip = base - h - w * 1.35
        flags.line([(cx + dx, tip + 4), (cx + dx, tip - 56)], 5)
        flags.poly([(cx + dx, tip - 56), (cx + dx + 44, tip - 42), (cx + dx, tip - 28)])
    img = over(img, paint(flags.result(), rgba("#FF6FA8")))
    img = over(img, paint(_hill(_m(), 2180, 80, 0.2, 1.2).result(), rgba("#FFFFFF")))
    img = over(img, paint(_hill(_m(), 2480, 70, 2.1, 1.5).result(), rgba("#F1E8FF")))
    return img.convert("RGB")


ALL = (
    ("MAINSCENE-fondo-1-rosa", rosa),
    ("MAINSCENE-fondo-2-colinas", colinas),
    ("MAINSCENE-fondo-3-copos-morados", copos_morados),
    ("MAINSCENE-fondo-4-copos-lila", copos_lila),
    ("MAINSCENE-fondo-5-aurora", aurora),
    ("MAINSCENE-fondo-6-castillo", castillo),
)


def thumbnail(img, w=240, h=360, radius=46):
    """A centred 2:3 crop scaled to the settings window's thumbnail, with rounded corners."""
    ch = int(round(W * h / w))
    top = (H - ch) // 2
    crop = img.crop((0, top, W, top + ch)).resize((w, h), Image.LANCZOS).convert("RGBA")
    mask = Mask(w, h).rrect(0, 0, w, h, radius).result()
    crop.putalpha(mask)
    return crop
