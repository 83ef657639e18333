"""Skeletal characters drawn from shapes, and the writer of the skeleton record the engine reads.

Skeleton units are y-up with the origin at the character's feet; images are drawn at SCALE pixels a
unit and their attachments keep the size in units. Characters stand on y = 0, about 900 units tall,
with head and shoulders between y 480 and 850 (the bust the contact rows show).
"""
import math

from PIL import ImageChops

from art import Mask, blank, over, paint, rgba, outline

SCALE = 0.5
LINE = (70, 40, 70, 255)
INK = rgba("#3A2238")
WHITE = rgba("#FFFFFF")
MOUTH = rgba("#B8325A")
TONGUE = rgba("#FF8FA8")
EASE = [0.42, 0, 0.58, 1]
EASE_OUT = [0.2, 0.6, 0.4, 1]


# ---- the record writer ----------------------------------------------------------------------

def bone(name, parent=None, x=0, y=0, rotation=0, scale=(1, 1)):
    b = {"name": name}
    if parent:
        b["parent"] = parent
    for k, v in (("x", x), ("y", y), ("rotation", rotation)):
        if v:
            b[k] = round(float(v), 3)
    if scale != (1, 1):
        b["scaleX"], b["scaleY"] = scale
    return b


def slot(name, bone_name, attachment=None, colour=None):
    s = {"name": name, "bone": bone_name}
    if attachment:
        s["attachment"] = attachment
    if colour:
        s["color"] = colour
    return s


def key(time, curve=None, **values):
    k = {"time": round(float(time), 4)}
    k.update({n: (round(float(v), 3) if isinstance(v, (int, float)) else v) for n, v in values.items()})
    if curve is not None:
        k["curve"] = curve
    return k


def world_bones(bones):
    """Setup-pose world transforms (a, b, c, d, x, y) by bone name; parents come first."""
    out = {}
    for b in bones:
        r = math.radians(b.get("rotation", 0))
        sx, sy = b.get("scaleX", 1), b.get("scaleY", 1)
        la, lb, lc, ld = math.cos(r) * sx, -math.sin(r) * sy, math.sin(r) * sx, math.cos(r) * sy
        x, y = b.get("x", 0), b.get("y", 0)
        if "parent" not in b:
            out[b["name"]] = (la, lb, lc, ld, x, y)
            continue
        pa, pb, pc, pd, px, py = out[b["parent"]]
        out[b["name"]] = (pa * la + pb * lc, pa * lb + pb * ld, pc * la + pd * lc, pc * lb + pd * ld,
                          pa * x + pb * y + px, pc * x + pd * y + py)
    return out


def attachment_corners(att, world):
    a, b, c, d, wx, wy = world
    r = math.radians(att.get("rotation", 0))
    w, h = att["width"] / 2, att["height"] / 2
    pts = []
    for lx, ly in ((-w, -h), (-w, h), (w, h), (w, -h)):
        x = math.cos(r) * lx - math.sin(r) * ly + att.get("x", 0)
        y = math.sin(r) * lx + math.cos(r) * ly + att.get("y", 0)
        pts.append((a * x + b * y + wx, c * x + d * y + wy))
    return pts


def setup_bounds(record):
    """The box [x, y, width, height] around every setup attachment."""
    world = world_bones(record["bones"])
    xs, ys = [], []
    for s in record["slots"]:
        name = s.get("attachment")
        if not name:
            continue
        att = record["attachments"][s["name"]][name]
        for x, y in attachment_corners(att, world[s["bone"]]):
            xs.append(x)
            ys.append(y)
    x0, y0 = math.floor(min(xs)), math.floor(min(ys))
    return [x0, y0, math.ceil(max(xs)) - x0, math.ceil(max(ys)) - y0]


def record(name, atlas, bones, slots, attachments, animations):
    r = {"name": name, "atlas": atlas, "bones": bones, "slots": slots, "attachments": attachments,
         "animations": animations}
    r["bounds"] = setup_bounds(r)
    return {k: r[k] for k in ("name", "atlas", "bounds", "bones", "slots", "attachments", "animations")}


# ---- drawing in units -----------------------------------------------------------------------

class Part:
    """An image of w x h units drawn with unit coordinates (y down, origin top left)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.pw, self.ph = max(1, round(w * SCALE)), max(1, round(h * SCALE))
        self.img = blank(self.pw, self.ph)

    def mask(self, draw):
        m = Mask(self.pw, self.ph)
        s = SCALE

        class U:
            def ellipse(self, cx, cy, rx, ry=None):
                m.ellipse(cx * s, cy * s, rx * s, (rx if ry is None else ry) * s)
                return self

            def rrect(self, x0, y0, x1, y1, r):
                m.rrect(x0 * s, y0 * s, x1 * s, y1 * s, r * s)
                return self

            def poly(self, pts):
                m.poly([(x * s, y * s) for x, y in pts])
                return self

            def line(self, pts, width):
                m.line([(x * s, y * s) for x, y in pts], width * s)
                return self

            def arc(self, cx, cy, r, a0, a1, width):
                m.arc_line(cx * s, cy * s, r * s, a0, a1, width * s)
                return self

        draw(U())
        return m.result()

    def fill(self, draw, colour, clip=None):
        mk = self.mask(draw)
        if clip is not None:
            mk = ImageChops.multiply(mk, clip)
        self.img = over(self.img, paint(mk, colour))
        return self

    def done(self, line=True):
        return outline(self.img, 2, LINE) if line else self.img


def eyes(style):
    p = Part(140, 60)
    if style == "open":
        p.fill(lambda m: (m.ellipse(28, 30, 15, 20), m.ellipse(112, 30, 15, 20)), INK)
        p.fill(lambda m: (m.ellipse(33, 22, 6), m.ellipse(117, 22, 6)), WHITE)
    elif style == "closed":
        p.fill(lambda m: (m.arc(28, 22, 16, 20, 160, 6), m.arc(112, 22, 16, 20, 160, 6)), INK)
    else:  # happy: arcs bowed upward
        p.fill(lambda m: (m.arc(28, 42, 16, 200, 340, 6), m.arc(112, 42, 16, 200, 340, 6)), INK)
    return p.done(False)


def mouth(shape):
    p = Part(80, 50)
    if shape == "smile":
        p.fill(lambda m: m.arc(40, 8, 26, 30, 150, 7), MOUTH)
    elif shape == "open":
        p.fill(lambda m: m.poly([(12, 10), (68, 10)] + [(40 + 28 * math.cos(math.radians(a)),
                                                          10 + 30 * math.sin(math.radians(a))) for a in range(0, 181, 10)]),
               MOUTH)
        p.fill(lambda m: m.ellipse(40, 30, 14, 8), TONGUE)
    else:  # "o"
        p.fill(lambda m: m.ellipse(40, 25, 13, 16), MOUTH)
        p.fill(lambda m: m.ellipse(40, 31, 8, 6), TONGUE)
    return p.done(False)


def cheeks():
    p = Part(200, 40)
    p.fill(lambda m: (m.ellipse(25, 20, 24, 15), m.ellipse(175, 20, 24, 15)), (255, 110, 140, 255))
    return p.done(False)


def head(skin, ears=True):
    p = Part(250, 240)
    if ears:
        p.fill(lambda m: (m.ellipse(14, 130, 20, 28), m.ellipse(236, 130, 20, 28)), skin)
    p.fill(lambda m: m.ellipse(125, 120, 110, 115), skin)
    return p.done()


def neck(skin):
    p = Part(60, 60)
    p.fill(lambda m: m.rrect(8, 0, 52, 60, 14), skin)
    return p.done()


def leg(colour, shoe):
    p = Part(64, 340)
    p.fill(lambda m: m.rrect(12, 0, 52, 310, 20), colour)
    p.fill(lambda m: (m.ellipse(38, 318, 30, 20), m.rrect(8, 296, 54, 334, 16)), shoe)
    return p.done()


def upper_arm(sleeve):
    p = Part(60, 175)
    p.fill(lambda m: m.rrect(4, 0, 56, 175, 26), sleeve)
    return p.done()


def forearm(skin, cuff=None):
    p = Part(56, 175)
    p.fill(lambda m: m.rrect(9, 0, 47, 140, 19), cuff or skin)
    p.fill(lambda m: (m.ellipse(28, 146, 26, 27), m.ellipse(10, 138, 10, 14)), skin)
    return p.done()


def body(top, bottom, dress=True, collar=None, buttons=None):
    p = Part(300, 330)
    if dress:
        p.fill(lambda m: (m.poly([(45, 30), (255, 30), (296, 326), (4, 326)]), m.rrect(40, 8, 260, 70, 40)), top)
        p.fill(lambda m: m.rrect(4, 250, 296, 330, 16), bottom)
    else:
        p.fill(lambda m: m.rrect(56, 210, 244, 330, 20), bottom)
        p.fill(lambda m: (m.rrect(40, 8, 260, 250, 40),), top)
    if collar:
        p.fill(lambda m: (m.ellipse(115, 22, 40, 22), m.ellipse(185, 22, 40, 22)), collar)
    if buttons:
        p.fill(lambda m: [m.ellipse(150, y, 11) for y in (95, 150, 205)], buttons)
    return p.done()


def glasses():
    p = Part(190, 70)
    frame = rgba("#5A3A7A")
    p.fill(lambda m: (m.arc(45, 35, 34, 0, 360, 7), m.arc(145, 35, 34, 0, 360, 7), m.line([(79, 32), (111, 32)], 7)), frame)
    p.fill(lambda m: (m.ellipse(45, 35, 28), m.ellipse(145, 35, 28)), (255, 255, 255, 70))
    return p.done(False)


# ---- hair styles ----------------------------------------------------------------------------

def hair_pigtails(colour):
    back = Part(340, 300)
    back.fill(lambda m: (m.ellipse(170, 130, 125, 120), m.ellipse(38, 175, 38, 58), m.ellipse(302, 175, 38, 58)), colour)
    back.fill(lambda m: (m.ellipse(60, 130, 14), m.ellipse(280, 130, 14)), rgba("#FF6FA8"))
    front = Part(250, 120)
    front.fill(lambda m: (m.ellipse(125, 80, 118, 72),), colour,
               clip=front.mask(lambda m: m.rrect(0, 0, 250, 86, 0)))
    front.fill(lambda m: [m.ellipse(x, 86, 26, 22) for x in (58, 100, 148, 190)], colour)
    return back.done(), front.done()


def hair_short(colour):
    back = Part(260, 160)
    back.fill(lambda m: m.ellipse(130, 100, 122, 92), colour)
    front = Part(250, 110)
    front.fill(lambda m: (m.ellipse(125, 74, 120, 70),), colour, clip=front.mask(lambda m: m.rrect(0, 0, 250, 80, 0)))
    front.fill(lambda m: m.poly([(40, 70), (200, 60), (150, 100), (95, 88)]), colour)
    return back.done(), front.done()


def hair_bun(colour):
    back = Part(280, 250)
    back.fill(lambda m: (m.ellipse(140, 60, 52, 48), m.ellipse(140, 165, 125, 90)), colour)
    front = Part(250, 100)
    front.fill(lambda m: m.ellipse(125, 70, 120, 62), colour, clip=front.mask(lambda m: m.rrect(0, 0, 250, 74, 0)))
    front.fill(lambda m: (m.ellipse(70, 72, 60, 22), m.ellipse(180, 72, 60, 22)), colour)
    return back.done(), front.done()


# ---- characters -----------------------------------------------------------------------------

CHARACTERS = {
    "nina": {"skin": "#FFD9C2", "hair": "#8A4B2E", "style": hair_pigtails, "top": "#FF86BE", "bottom": "#F05A9D",
             "dress": True, "legs": "#FFE6F0", "shoes": "#B03C78", "sleeve": "#FF86BE", "collar": "#FFFFFF",
             "buttons": None, "glasses": False, "cuff": None},
    "nino": {"skin": "#C98E62", "hair": "#2E2330", "style": hair_short, "top": "#4FA3FF", "bottom": "#3E6FC9",
             "dress": False, "legs": "#3E6FC9", "shoes": "#E2563B", "sleeve": "#4FA3FF", "collar": None,
             "buttons": "#FFD45C", "glasses": False, "cuff": None},
    "abuela": {"skin": "#F6D2BC", "hair": "#D9D6E3", "style": hair_bun, "top": "#9B6BFF", "bottom": "#7B4FE0",
               "dress": True, "legs": "#C9B6F2", "shoes": "#5A3A7A", "sleeve": "#9B6BFF", "collar": "#FFFFFF",
               "buttons": "#FFD45C", "glasses": True, "cuff": "#9B6BFF"},
}


def character_images(name, look):
    skin = rgba(look["skin"])
    hair_back, hair_front = look["style"](rgba(look["hair"]))
    imgs = {
        "pierna": leg(rgba(look["legs"]), rgba(look["shoes"])),
        "cuerpo": body(rgba(look["top"]), rgba(look["bottom"]), look["dress"],
                       rgba(look["collar"]) if look["collar"] else None,
                       rgba(look["buttons"]) if look["buttons"] else None),
        "cuello": neck(skin),
        "brazo": upper_arm(rgba(look["sleeve"])),
        "antebrazo": forearm(skin, rgba(look["cuff"]) if look["cuff"] else None),
        "cabeza": head(skin),
        "pelo-atras": hair_back,
        "pelo": hair_front,
        "ojos": eyes("open"),
        "ojos-cerrados": eyes("closed"),
        "ojos-felices": eyes("happy"),
        "boca": mouth("smile"),
        "boca-abierta": mouth("open"),
        "boca-o": mouth("o"),
        "mejillas": cheeks(),
    }
    if look["glasses"]:
        imgs["lentes"] = glasses()
    return {f"{name}-{k}": v for k, v in imgs.items()}


def att(image, img, x=0, y=0, rotation=0, colour=None):
    a = {"image": image, "x": x, "y": y, "width": round(img.width / SCALE, 2), "height": round(img.height / SCALE, 2)}
    if rotation:
        a["rotation"] = rotation
    if colour:
        a["color"] = colour
    return a


def character_record(name, images, atlas):
    g = lambda part: f"{name}-{part}"  # noqa: E731
    im = lambda part: images[g(part)]  # noqa: E731
    bones = [
        bone("root"),
        bone("cadera", "root", 0, 330),
        bone("torso", "cadera"),
        bone("cuello", "torso", 0, 270),
        bone("cabeza", "cuello", 0, 20),
        bone("brazo-i", "torso", -112, 250),
        bone("antebrazo-i", "brazo-i", 0, -150),
        bone("brazo-d", "torso", 112, 250),
        bone("antebrazo-d", "brazo-d", 0, -150),
        bone("pierna-i", "cadera", -42, 0),
        bone("pierna-d", "cadera", 42, 0),
    ]
    hair_back_h = im("pelo-atras").height / SCALE
    slots = [
        slot("pelo-atras", "cabeza", "pelo-atras"),
        slot("pierna-i", "pierna-i", "pierna"),
        slot("pierna-d", "pierna-d", "pierna"),
        slot("cuello", "cuello", "cuello"),
        slot("cuerpo", "torso", "cuerpo"),
        slot("brazo-i", "brazo-i", "brazo"),
        slot("antebrazo-i", "antebrazo-i", "antebrazo"),
        slot("brazo-d", "brazo-d", "brazo"),
        slot("antebrazo-d", "antebrazo-d", "antebrazo"),
        slot("cabeza", "cabeza", "cabeza"),
        slot("mejillas", "cabeza", "mejillas", "ffffff8c"),
        slot("ojos", "cabeza", "ojos"),
        slot("boca", "cabeza", "boca"),
    ]
    attachments = {
        "pelo-atras": {"pelo-atras": att(g("pelo-atras"), im("pelo-atras"), 0, 225 - hair_back_h / 2 + 2)},
        "pierna-i": {"pierna": att(g("pierna"), im("pierna"), 0, -165)},
        "pierna-d": {"pierna": att(g("pierna"), im("pierna"), 0, -165)},
        "cuello": {"cuello": att(g("cuello"), im("cuello"), 0, 0)},
        "cuerpo": {"cuerpo": att(g("cuerpo"), im("cuerpo"), 0, 122)},
        "brazo-i": {"brazo": att(g("brazo"), im("brazo"), 0, -78)},
        "antebrazo-i": {"antebrazo": att(g("antebrazo"), im("antebrazo"), 0, -78)},
        "brazo-d": {"brazo": att(g("brazo"), im("brazo"), 0, -78)},
        "antebrazo-d": {"antebrazo": att(g("antebrazo"), im("antebrazo"), 0, -78)},
        "cabeza": {"cabeza": att(g("cabeza"), im("cabeza"), 0, 110)},
        "mejillas": {"mejillas": att(g("mejillas"), im("mejillas"), 0, 56)},
        "ojos": {k: att(g(k), im(k), 0, 100) for k in ("ojos", "ojos-cerrados", "ojos-felices")},
        "boca": {k: att(g(k), im(k), 0, 46) for k in ("boca", "boca-abierta", "boca-o")},
    }
    if g("lentes") in images:
        slots.append(slot("lentes", "cabeza", "lentes"))
        attachments["lentes"] = {"lentes": att(g("lentes"), im("lentes"), 0, 100)}
    slots.append(slot("pelo", "cabeza", "pelo"))
    attachments["pelo"] = {"pelo": att(g("pelo"), im("pelo"), 0, 228 - im("pelo").height / SCALE / 2)}
    return record(name, atlas, bones, slots, attachments, animations())


def blink(at, length=0.14, after="ojos"):
    return [key(0, name="ojos"), key(at, name="ojos-cerrados"), key(at + length, name=after)]


def animations():
    idle = {
        "duration": 3.2,
        "bones": {
            "torso": {"scale": [key(0, EASE, x=1, y=1), key(1.6, EASE, x=1.012, y=1.022), key(3.2, x=1, y=1)]},
            "cabeza": {"translate": [key(0, EASE, x=0, y=0), key(1.7, EASE, x=0, y=5), key(3.2, x=0, y=0)],
                       "rotate": [key(0, EASE, angle=0), key(1.6, EASE, angle=1.5), key(3.2, angle=0)]},
            "brazo-i": {"rotate": [key(0, EASE, angle=0), key(1.6, EASE, angle=-2.5), key(3.2, angle=0)]},
            "brazo-d": {"rotate": [key(0, EASE, angle=0), key(1.6, EASE, angle=2.5), key(3.2, angle=0)]},
        },
        "slots": {"ojos": {"attachment": blink(2.7)}},
    }
    mouths = ["boca-abierta", "boca-o", "boca", "boca-abierta", "boca", "boca-o", "boca-abierta", "boca"]
    talking = {
        "duration": 1.6,
        "bones": {
            "cabeza": {"rotate": [key(0, EASE, angle=0), key(0.4, EASE, angle=3.5), key(0.8, EASE, angle=-2.5),
                                  key(1.2, EASE, angle=2), key(1.6, angle=0)],
                       "translate": [key(0, EASE, x=0, y=0), key(0.2, EASE, x=0, y=6), key(0.4, EASE, x=0, y=0),
                                     key(0.6, EASE, x=0, y=6), key(0.8, EASE, x=0, y=0), key(1.0, EASE, x=0, y=5),
                                     key(1.2, EASE, x=0, y=0), key(1.4, EASE, x=0, y=5), key(1.6, x=0, y=0)]},
            "brazo-d": {"rotate": [key(0, EASE, angle=0), key(0.8, EASE, angle=12), key(1.6, angle=0)]},
            "antebrazo-d": {"rotate": [key(0, EASE, angle=0), key(0.8, EASE, angle=28), key(1.6, angle=0)]},
            "torso": {"scale": [key(0, EASE, x=1, y=1), key(0.8, EASE, x=1.008, y=1.015), key(1.6, x=1, y=1)]},
        },
        "slots": {"boca": {"attachment": [key(i * 0.2, name=n) for i, n in enumerate(mouths)]},
                  "ojos": {"attachment": blink(1.25)}},
    }
    wave = [key(0, EASE_OUT, angle=0), key(0.45, EASE, angle=24)]
    t = 0.45
    for i in range(5):
        t += 0.22
        wave.append(key(t, EASE, angle=-26 if i % 2 == 0 else 24))
    wave += [key(1.9, EASE, angle=0), key(2.4, angle=0)]
    waing = {
        "duration": 2.4,
        "bones": {
            "brazo-d": {"rotate": [key(0, EASE_OUT, angle=0), key(0.45, angle=150), key(1.9, EASE, angle=150),
                                   key(2.4, angle=0)]},
            "antebrazo-d": {"rotate": wave},
            "cabeza": {"rotate": [key(0, EASE, angle=0), key(0.5, angle=-6), key(1.9, EASE, angle=-6),
                                  key(2.4, angle=0)]},
        },
        "slots": {
            "boca": {"attachment": [key(0, name="boca"), key(0.3, name="boca-abierta"), key(1.9, name="boca")]},
            "ojos": {"attachment": [key(0, name="ojos"), key(0.5, name="ojos-felices"), key(1.8, name="ojos")]},
            "mejillas": {"color": [key(0, EASE, color="ffffff8c"), key(0.6, EASE, color="ffffffe6"),
                                   key(1.9, EASE, color="ffffffe6"), key(2.4, color="ffffff8c")]},
        },
    }
    return {"idle": idle, "talking": talking, "waing": waing}


# ---- the salon's pointing hand --------------------------------------------------------------

def hand_images():
    skin = rgba("#FFD9C2")
    p = Part(200, 290)
    # palm, a fist of three curled fingers and the index finger pointing up; the tip at (62, 12)
    p.fill(lambda m: (m.rrect(40, 0, 84, 160, 22),), skin)
    p.fill(lambda m: (m.rrect(30, 120, 180, 270, 60), m.ellipse(105, 245, 80, 45)), skin)
    p.fill(lambda m: [m.ellipse(x, 142, 22, 26) for x in (100, 140)] + [m.ellipse(176, 190, 22, 30)], skin)
    p.fill(lambda m: m.rrect(50, 6, 76, 28, 10), (255, 240, 235, 255))
    p.fill(lambda m: m.rrect(44, 250, 170, 290, 18), rgba("#FF86BE"))
    ring = Part(120, 120)
    ring.fill(lambda m: m.arc(60, 60, 50, 0, 360, 14), rgba("#FF5FA2"))
    return {"manita-mano": p.done(), "manita-onda": ring.done(False)}


def hand_record(images, atlas):
    hand = images["manita-mano"]
    w, h = hand.width / SCALE, hand.height / SCALE
    bones = [bone("root"), bone("mano", "root", 14, -14), bone("onda", "root")]
    slots = [slot("onda", "onda", "onda", "ffffff00"), slot("mano", "mano", "mano")]
    # The fingertip (62, 12 in the image) sits on the bone; the hand leans 20 degrees to the left.
    ox, oy = w / 2 - 62, -(h / 2 - 12)
    r = math.radians(20)
    attachments = {
        "mano": {"mano": att("manita-mano", hand, ox * math.cos(r) - oy * math.sin(r), ox * math.sin(r) + oy * math.cos(r), 20)},
        "onda": {"onda": att("manita-onda", images["manita-onda"])},
    }
    anims = {"click": {
        "duration": 1.0,
        "bones": {
            "mano": {"translate": [key(0, EASE, x=0, y=0), key(0.3, EASE, x=-14, y=14), key(0.55, EASE, x=0, y=0),
                                   key(1.0, x=0, y=0)],
                     "scale": [key(0, EASE, x=1, y=1), key(0.3, EASE, x=0.92, y=0.92), key(0.55, x=1, y=1)]},
            "onda": {"scale": [key(0, x=0.3, y=0.3), key(0.3, EASE_OUT, x=0.3, y=0.3), key(0.85, x=1.3, y=1.3)]},
        },
        "slots": {"onda": {"color": [key(0, color="ffffff00"), key(0.3, EASE_OUT, color="ffffffe6"),
                                     key(0.85, color="ffffff00")]}},
    }}
    return record("manita", atlas, bones, slots, attachments, anims)


ATLAS = "personajes/atlas-personajes"


def build(c):
    images = {}
    for name, look in CHARACTERS.items():
        images.update(character_images(name, look))
    images.update(hand_images())
    c.pack.atlas(ATLAS, [(f"personajes/{k}", v, {}) for k, v in sorted(images.items())], width=1024)
    for name in CHARACTERS:
        c.pack.data(f"personajes/{name}", character_record(name, images, ATLAS))
    c.pack.data("personajes/manita", hand_record(images, ATLAS))
