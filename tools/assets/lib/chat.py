"""The toy chat's art, sounds and data: drawn bars, rows, bubbles, badges and frames, Twemoji
stickers, message icons and contact photos, synthesised message sounds and the contacts' little
sounds, and the contacts' record from assets/src/chat/contactos.json.

Names: the atlas "chat/atlas-chat" (sprites "chat/..."), the atlas "chat/atlas-emojis"
("chat/stickers/<code>", "chat/iconos/<code>", "chat/fotos/<code>"), the clips "chat/sonidos/..."
and "chat/voces/...", and the data record "chat/contactos".
"""
import json
import os

from PIL import ImageDraw, ImageFont

import audio
from art import Mask, blank, over, paint, rgba, shadow, vgrad

STICKERS = ["1f600", "1f602", "1f60d", "1f44d", "2764", "1f44b", "1f389", "2b50", "1f984", "1f436", "1f366", "1f308"]
FONT = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf"
WHITE = (255, 255, 255, 255)


def _panel(w, h, r, fill, edge=None, edge_w=0):
    img = blank(w, h)
    if edge:
        img = over(img, paint(Mask(w, h).rrect(0, 0, w, h, r).result(), rgba(edge)))
    inner = Mask(w, h).rrect(edge_w, edge_w, w - edge_w, h - edge_w, max(1, r - edge_w)).result()
    return over(img, paint(inner, fill if not isinstance(fill, str) else rgba(fill)))


def _bubble(fill, tail_left):
    """A rounded bubble with a little tail at its bottom corner, 9-sliced around the middle."""
    w, h = 200, 180
    m = Mask(w, h).rrect(14, 4, w - 14, h - 10, 56)
    if tail_left:
        m.poly([(14, h - 60), (2, h - 4), (60, h - 16)])
    else:
        m.poly([(w - 14, h - 60), (w - 2, h - 4), (w - 60, h - 16)])
    body = m.result()
    img = over(blank(w, h), shadow(paint(body, (0, 0, 0, 255)), 4, (60, 40, 120, 60), (0, 3)))
    return over(img, paint(body, fill))


def _badge(text, w, h, top, bottom):
    img = blank(w, h)
    m = Mask(w, h).rrect(2, 2, w - 2, h - 2, (h - 4) / 2).result()
    img = over(img, paint(m, WHITE))
    inner = Mask(w, h).rrect(7, 7, w - 7, h - 7, (h - 14) / 2).result()
    img = over(img, paint(inner, vgrad(w, h, [(0, top), (1, bottom)])))
    ss = 4
    big = blank(w * ss, h * ss)
    d = ImageDraw.Draw(big)
    f = ImageFont.truetype(FONT, int(h * 0.62 * ss))
    d.text((w * ss / 2, h * ss / 2), text, font=f, fill=WHITE, anchor="mm")
    return over(img, big.resize((w, h)))


def foto_redonda(c, code):
    """A round photo: the face on a lilac disc, cut to the disc so it fits the round frames."""
    from PIL import ImageChops
    disc = Mask(180, 180).ellipse(90, 90, 89).result()
    img = over(paint(disc, rgba("#E2D4FF")), c.emoji(code, 150), (15, 24))
    img.putalpha(ImageChops.multiply(img.getchannel("A"), disc))
    return img


def build_art(c):
    items = []
    items.append(("chat/fondo", vgrad(64, 256, [(0, "#F4EEFF"), (1, "#E6F2FF")]), {}))
    bar = over(blank(64, 120), paint(Mask(64, 120).rrect(0, 0, 64, 110, 0).result(), WHITE))
    bar = over(bar, paint(Mask(64, 120).rrect(0, 108, 64, 114, 0).result(), (190, 180, 230, 255)))
    items.append(("chat/barra", bar, {"border": (8, 20, 8, 20)}))
    items.append(("chat/buscador", _panel(160, 130, 65, "#ECE9F6", "#D8D2EE", 4), {"border": (66, 10, 66, 10)}))
    row = _panel(120, 120, 36, WHITE, "#E4DDF7", 3)
    items.append(("chat/fila", row, {"border": (40, 40, 40, 40)}))
    items.append(("chat/globo-blanco", _bubble(WHITE, True), {"border": (72, 70, 72, 70)}))
    items.append(("chat/globo-azul", _bubble(rgba("#5AA8FF"), False), {"border": (72, 70, 72, 70)}))
    ring = Mask(128, 128).ellipse(64, 64, 62).result()
    hole = Mask(128, 128).ellipse(64, 64, 54).result()
    from PIL import ImageChops
    items.append(("chat/marco-foto", paint(ImageChops.subtract(ring, hole), rgba("#B79BFF")), {}))
    items.append(("chat/menu", _panel(120, 120, 40, "#FFFFFF", "#E4DDF7", 3), {"border": (44, 44, 44, 44)}))
    items.append(("chat/linea", paint(Mask(32, 12).rrect(0, 0, 32, 12, 6).result(), rgba("#D5CCF2")), {"border": (8, 0, 8, 0)}))
    dot = over(blank(60, 60), paint(Mask(60, 60).ellipse(30, 30, 28).result(), WHITE))
    items.append(("chat/pata", over(dot, paint(Mask(60, 60).ellipse(30, 30, 21).result(), rgba("#35C46A"))), {}))
    items.append(("chat/aviso-1", _badge("1", 80, 80, "#5EE38F", "#22B35C"), {}))
    items.append(("chat/aviso-2", _badge("2", 80, 80, "#FF8FB1", "#F0467A"), {}))
    items.append(("chat/aviso-3", _badge("3", 80, 80, "#7CC6FF", "#3C8CF0"), {}))
    items.append(("chat/aviso-4", _badge("+9", 120, 80, "#FFC46B", "#F59A1E"), {}))
    c.pack.atlas("chat/atlas-chat", items, width=1024)

    with open(os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))),
                           "assets", "src", "chat", "contactos.json"), encoding="utf-8") as f:
        record = json.load(f)
    emojis = [(f"chat/stickers/{k}", c.emoji(k, 200), {}) for k in STICKERS]
    fotos, iconos = set(), set()
    for contact in record["contactos"]:
        fotos.add(contact["foto"])
        for story in contact["historias"]:
            for m in story:
                if m.get("icono"):
                    iconos.add(m["icono"])
    emojis += [(f"chat/fotos/{k}", foto_redonda(c, k), {}) for k in sorted(fotos)]
    emojis += [(f"chat/iconos/{k}", c.emoji(k, 96), {}) for k in sorted(iconos)]
    c.pack.atlas("chat/atlas-emojis", emojis, width=1024)
    c.pack.data("chat/contactos", record)


def _blips(notes, step=0.09, decay=0.07, shape=((1, 1.0), (2, 0.25))):
    total = step * len(notes) + 0.25
    return audio.normalise(audio.mix(total, *[(i * step, audio.tone(f, 0.25, shape, decay=decay)) for i, f in enumerate(notes)]), 0.6)


def build_sounds(c):
    t = audio.t_axis(0.22)
    c.sound("chat/sonidos/recibir", audio.normalise(audio.mix(0.4, (0, audio.marimba(880, 0.25, 0.08)),
                                                              (0.09, audio.marimba(1318.5, 0.3, 0.1))), 0.6))
    whoosh = audio.lowpass(audio.noise(0.22, 31), 1500 + 5000 * t / 0.22) * audio.env_adsr(len(t), 0.03, 0.05, 0.6, 0.12)
    c.sound("chat/sonidos/enviar", audio.normalise(audio.mix(0.3, (0, whoosh * 0.6), (0.05, audio.tone(1046.5, 0.2, decay=0.05))), 0.6))
    # a few stickers have a sound of their own
    pop = audio.lowpass(audio.noise(0.08, 32), 3000) * audio.env_exp(int(0.08 * audio.RATE), 0.001, 0.02)
    c.sound("chat/sonidos/sticker-1f389", audio.normalise(audio.mix(0.6, (0, pop), *[(0.06 + 0.05 * i, audio.bell(f, 0.4, 0.15) * 0.5) for i, f in enumerate((1318.5, 1568, 2093, 2637))]), 0.6))
    c.sound("chat/sonidos/sticker-2764", _blips([659.25, 830.6, 987.8], 0.12, 0.18))
    c.sound("chat/sonidos/sticker-1f436", audio.normalise(audio.tone(420 * (1 - 0.35 * audio.t_axis(0.16) / 0.16), 0.16, ((1, 1), (2, 0.6), (3, 0.3)), decay=0.05), 0.6))
    c.sound("chat/sonidos/sticker-1f984", audio.normalise(audio.mix(0.6, *[(0.05 * i, audio.bell(f, 0.35, 0.12) * 0.5) for i, f in enumerate((1568, 1975.5, 2349.3, 2637, 3136))]), 0.6))
    # each contact's little sound, played after its messages
    voices = {
        "abuela": [392, 493.9, 587.3],
        "nina": [784, 987.8, 1174.7, 987.8],
        "nino": [523.25, 659.25, 523.25],
        "mama": [587.3, 740, 880],
        "gatito": [1046.5, 880],
        "papa": [293.7, 370, 440],
        "hada": [1568, 1760, 2093, 2349.3],
    }
    for name, notes in voices.items():
        c.sound(f"chat/voces/{name}", _blips(notes))
