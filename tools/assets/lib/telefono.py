"""The toy phone's art, sounds, voices and data: drawn keys, buttons, tabs, rows and the call
screen; Twemoji faces for the contacts' photos; synthesised DTMF tones, ring-back, busy,
hang-up, switch, tab, ring and delete sounds; greetings (a hum, a laugh, a bark) and phrases
spoken by espeak-ng, babble for the general voice and dialled numbers; the contacts' record from
assets/src/telefono/contactos.json.

Names: the atlas "telefono/atlas-telefono" (sprites "telefono/..."), the atlas
"telefono/atlas-fotos" ("telefono/fotos/<code>"), the clips "telefono/sonidos/...",
"telefono/saludos/<id>", "telefono/frases/<id>-<lang>-<n>" and "telefono/voces/...", and the data
record "telefono/contactos".
"""
import json
import os
import subprocess
import wave

import numpy as np
from PIL import ImageDraw, ImageFont

import audio
import chat
from art import Mask, blank, over, paint, rgba, shadow, tinted, vgrad

FONT = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf"
WHITE = (255, 255, 255, 255)
INK = (40, 36, 70, 255)
KEYS = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"]
LETTERS = {"2": "ABC", "3": "DEF", "4": "GHI", "5": "JKL", "6": "MNO", "7": "PQRS", "8": "TUV", "9": "WXYZ", "0": "+"}
# DTMF: (row, column) frequencies of each key
ROWS = {"1": 697, "2": 697, "3": 697, "4": 770, "5": 770, "6": 770, "7": 852, "8": 852, "9": 852,
        "*": 941, "0": 941, "#": 941}
COLS = {"1": 1209, "4": 1209, "7": 1209, "*": 1209, "2": 1336, "5": 1336, "8": 1336, "0": 1336,
        "3": 1477, "6": 1477, "9": 1477, "#": 1477}
# Voices are kept small: mono, low-passed, at the lowest Vorbis quality that still speaks clearly
# (at the pack's one rate, 48 kHz).
VOICE_QUALITY = "-1"


def key_name(k):
    return {"*": "asterisco", "#": "numeral"}.get(k, k)


def _text(img, text, size, colour, xy, anchor="mm"):
    ss = 4
    w, h = img.size
    big = blank(w * ss, h * ss)
    d = ImageDraw.Draw(big)
    d.text((xy[0] * ss, xy[1] * ss), text, font=ImageFont.truetype(FONT, int(size * ss)), fill=colour, anchor=anchor)
    return over(img, big.resize((w, h)))


def _disc(size, top, bottom, pressed=False):
    """A round button face with a soft shadow and a gloss."""
    img = blank(size, size)
    r = size / 2 - 8
    cx, cy = size / 2, size / 2 - 3 + (3 if pressed else 0)
    disc = Mask(size, size).ellipse(cx, cy, r).result()
    img = over(img, shadow(paint(disc, (0, 0, 0, 255)), 5, (40, 20, 70, 60 if pressed else 90), (0, 2 if pressed else 6)))
    img = over(img, paint(disc, vgrad(size, size, [(0, rgba(top)), (1, rgba(bottom))])))
    gloss = Mask(size, size).ellipse(cx, cy - r * 0.45, r * 0.6, r * 0.32).result()
    return over(img, paint(gloss, (255, 255, 255, 40)))


def _glyph(img, glyph, colour, scale=0.52, angle=0):
    """An emoji's shape, recoloured, centred on img."""
    size = img.size[0]
    g = tinted(glyph.rotate(angle, resample=3) if angle else glyph, colour)
    s = int(size * scale)
    g = g.resize((s, s))
    return over(img, g, ((size - s) // 2, (size - s) // 2))


def _key(c, k):
    size = 260
    img = _disc(size, "#FFFFFF", "#EEE9FB")
    ring = Mask(size, size).ellipse(size / 2, size / 2 - 3, size / 2 - 8).result()
    hole = Mask(size, size).ellipse(size / 2, size / 2 - 3, size / 2 - 13).result()
    from PIL import ImageChops
    img = over(img, paint(ImageChops.subtract(ring, hole), (205, 195, 240, 255)))
    letters = LETTERS.get(k)
    y = size * (0.44 if letters else 0.5)
    if k == "*":
        m = Mask(size, size)
        for i in range(3):
            a = np.pi * (0.5 + i / 3)
            dx, dy = 34 * np.cos(a), 34 * np.sin(a)
            m.line([(size / 2 - dx, y - dy), (size / 2 + dx, y + dy)], 15)
        img = over(img, paint(m.result(), INK))
    else:
        img = _text(img, k, 118 if k != "#" else 100, INK, (size / 2, y))
    if letters:
        img = _text(img, letters, 34, (120, 110, 160, 255), (size / 2, size * 0.76))
    return img


def _person(size, colour):
    m = Mask(size, size)
    m.ellipse(size * 0.5, size * 0.36, size * 0.19)
    m.ellipse(size * 0.5, size * 0.95, size * 0.36, size * 0.3)
    return paint(m.result(), colour)


def _dots(size, colour, r=0.07):
    m = Mask(size, size)
    for i in range(3):
        for j in range(3):
            m.ellipse(size * (0.3 + 0.2 * j), size * (0.3 + 0.2 * i), size * r)
    return paint(m.result(), colour)


def _backspace(size):
    img = blank(size, size)
    m = Mask(size, size)
    pts = [(size * 0.12, size * 0.5), (size * 0.36, size * 0.22), (size * 0.88, size * 0.22),
           (size * 0.88, size * 0.78), (size * 0.36, size * 0.78)]
    m.poly(pts)
    body = m.result()
    img = over(img, paint(body, rgba("#9C95B8")))
    x = Mask(size, size)
    cx, cy, d = size * 0.6, size * 0.5, size * 0.12
    x.line([(cx - d, cy - d), (cx + d, cy + d)], size * 0.06)
    x.line([(cx - d, cy + d), (cx + d, cy - d)], size * 0.06)
    return over(img, paint(x.result(), WHITE))


def _panel(w, h, r, fill, edge=None, edge_w=0):
    img = blank(w, h)
    if edge:
        img = over(img, paint(Mask(w, h).rrect(0, 0, w, h, r).result(), rgba(edge)))
    inner = Mask(w, h).rrect(edge_w, edge_w, w - edge_w, h - edge_w, max(1, r - edge_w)).result()
    return over(img, paint(inner, rgba(fill) if isinstance(fill, str) else fill))


def _house(size):
    img = _disc(size, "#FFB35C", "#FF8A3D")
    m = Mask(size, size)
    s = size
    m.poly([(s * 0.5, s * 0.24), (s * 0.78, s * 0.5), (s * 0.22, s * 0.5)])
    m.rrect(s * 0.3, s * 0.46, s * 0.7, s * 0.74, s * 0.03)
    img = over(img, paint(m.result(), WHITE))
    door = Mask(size, size).rrect(s * 0.45, s * 0.58, s * 0.55, s * 0.74, s * 0.02).result()
    return over(img, paint(door, rgba("#FF8A3D")))


def build_art(c):
    handset = c.emoji("1f4de", 256)
    speaker = c.emoji("1f50a", 256)
    muted = c.emoji("1f507", 256)
    items = []
    items.append(("telefono/fondo", vgrad(64, 256, [(0, "#F3EEFF"), (1, "#E4F0FF")]), {}))
    bar = over(blank(64, 120), paint(Mask(64, 120).rrect(0, 8, 64, 120, 0).result(), WHITE))
    bar = over(bar, paint(Mask(64, 120).rrect(0, 4, 64, 10, 0).result(), (215, 205, 240, 255)))
    items.append(("telefono/barra", bar, {"border": (4, 4, 4, 100)}))
    items.append(("telefono/renglon", _panel(120, 120, 40, "#FFFFFF", "#E2DAF7", 3), {"border": (44, 44, 44, 44)}))
    items.append(("telefono/resaltado", _panel(120, 100, 50, "#DCEBFF"), {"border": (50, 40, 50, 40)}))
    items.append(("telefono/pantalla-llamada", vgrad(64, 256, [(0, "#5B3FA8"), (0.55, "#3E3287"), (1, "#232257")]), {}))
    items.append(("telefono/casa", _house(190), {}))
    for k in KEYS:
        items.append((f"telefono/teclas/{key_name(k)}", _key(c, k), {}))
    items.append(("telefono/llamar", _glyph(_disc(270, "#5EE38F", "#1FAE5B"), handset, WHITE), {}))
    items.append(("telefono/colgar", _glyph(_disc(270, "#FF7A85", "#E2344A"), handset, WHITE, angle=45), {}))
    items.append(("telefono/borrar", _backspace(170), {}))
    soft, soft_down = ("#8E7FD0", "#6A5BB5"), ("#6A5BB5", "#4E4192")
    items.append(("telefono/audio", _glyph(_disc(230, *soft), speaker, WHITE, 0.5), {}))
    items.append(("telefono/audio-presionado", _glyph(_disc(230, *soft_down, pressed=True), speaker, WHITE, 0.5), {}))
    items.append(("telefono/audio-callado", _glyph(_disc(230, "#FFFFFF", "#E6E0F8"), muted, rgba("#4E4192"), 0.5), {}))
    items.append(("telefono/audio-callado-presionado",
                  _glyph(_disc(230, "#E6E0F8", "#C9C0EC", pressed=True), muted, rgba("#4E4192"), 0.5), {}))
    items.append(("telefono/teclado-llamada", over(_disc(230, *soft), _dots(230, WHITE)), {}))
    items.append(("telefono/teclado-llamada-presionado",
                  over(_disc(230, "#FFFFFF", "#E6E0F8", pressed=True), _dots(230, rgba("#4E4192"))), {}))
    unknown = paint(Mask(180, 180).ellipse(90, 90, 89).result(), rgba("#C9C3DD"))
    from PIL import ImageChops
    person = _person(180, WHITE)
    person.putalpha(ImageChops.multiply(person.getchannel("A"), Mask(180, 180).ellipse(90, 90, 89).result()))
    items.append(("telefono/desconocido", over(unknown, person), {}))
    grey, blue = rgba("#8C8A99"), rgba("#1E7BE6")
    items.append(("telefono/pestanas/contactos", _person(128, grey), {}))
    items.append(("telefono/pestanas/contactos-activo", _person(128, blue), {}))
    items.append(("telefono/pestanas/teclado", _dots(128, grey, 0.075), {}))
    items.append(("telefono/pestanas/teclado-activo", _dots(128, blue, 0.075), {}))
    c.pack.atlas("telefono/atlas-telefono", items, width=2048)

    record = _source()
    fotos = sorted({k["foto"] for k in record["contactos"] if k.get("foto")})
    c.pack.atlas("telefono/atlas-fotos", [(f"telefono/fotos/{f}", chat.foto_redonda(c, f), {}) for f in fotos], width=1024)
    c.pack.data("telefono/contactos", _runtime_record(record))


def _source():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(os.path.dirname(here)))
    with open(os.path.join(root, "assets", "src", "telefono", "contactos.json"), encoding="utf-8") as f:
        return json.load(f)


def _runtime_record(record):
    """The record the app reads: the source's texts with every clip as its pack name."""
    out = []
    for k in record["contactos"]:
        r = {"nombre": k["nombre"], "foto": k.get("foto", "")}
        if k.get("primero"):
            r["primero"] = True
        if k.get("personaje"):
            r["personaje"] = k["personaje"]
        r["saludo"] = f"telefono/saludos/{k['id']}"
        if isinstance(k.get("voz"), str):
            r["voz"] = f"telefono/voces/{k['id']}"
        if k.get("frases"):
            r["frases"] = {lang: [f"telefono/frases/{k['id']}-{lang}-{i + 1}" for i in range(len(texts))]
                           for lang, texts in k["frases"].items()}
        out.append(r)
    return {"about": "The phone's contacts as the app reads them (built from assets/src/telefono/contactos.json).",
            "contactos": out}


# ---------------------------------------------------------------------------------------------
# sounds

def _dual(f1, f2, seconds, level=0.45):
    t = audio.t_axis(seconds)
    return level * 0.5 * (np.sin(2 * np.pi * f1 * t) + np.sin(2 * np.pi * f2 * t))


def _gate(x, attack=0.01, release=0.03):
    n = len(x)
    env = np.ones(n)
    a, r = int(attack * audio.RATE), int(release * audio.RATE)
    env[:a] = np.linspace(0, 1, a)
    env[n - r:] = np.linspace(1, 0, r)
    return x * env


def _pad(x, seconds):
    out = np.zeros(int(seconds * audio.RATE))
    out[:len(x)] = x[:len(out)]
    return out


def build_sounds(c):
    for k in KEYS:
        c.sound(f"telefono/sonidos/tecla-{key_name(k)}", _gate(_dual(ROWS[k], COLS[k], 0.16, 0.4)))
    # ring-back: one ring and its pause, heard twice before the other side answers
    c.sound("telefono/sonidos/marcar", _pad(_gate(_dual(440, 480, 1.1, 0.35), 0.02, 0.05), 1.9))
    c.sound("telefono/sonidos/ocupado", _pad(_gate(_dual(480, 620, 0.4, 0.35)), 0.45))
    c.sound("telefono/sonidos/colgar", audio.normalise(audio.mix(0.45, (0, audio.tone(659.25, 0.2, decay=0.08)),
                                                                  (0.15, audio.tone(440, 0.3, decay=0.1))), 0.6))
    c.sound("telefono/sonidos/prender", audio.normalise(audio.mix(0.3, (0, audio.marimba(784, 0.2, 0.08)),
                                                                   (0.08, audio.marimba(1174.7, 0.22, 0.1))), 0.6))
    c.sound("telefono/sonidos/apagar", audio.normalise(audio.mix(0.3, (0, audio.marimba(1174.7, 0.2, 0.08)),
                                                                  (0.08, audio.marimba(784, 0.22, 0.1))), 0.6))
    c.sound("telefono/sonidos/pestana", audio.normalise(audio.marimba(1046.5, 0.12, 0.04), 0.5))
    pop = audio.lowpass(audio.noise(0.06, 71), 2500) * audio.env_exp(int(0.06 * audio.RATE), 0.001, 0.015)
    c.sound("telefono/sonidos/borrar", audio.normalise(audio.mix(0.12, (0, pop), (0, audio.tone(520, 0.08, decay=0.03) * 0.4)), 0.5))
    # the ring of an incoming call: a little marimba tune that loops every two seconds
    notes = [(0.0, 1318.5), (0.12, 1568), (0.24, 1318.5), (0.36, 1568), (0.6, 1318.5), (0.72, 1568),
             (0.84, 1318.5), (0.96, 1568), (1.2, 2093)]
    ring = audio.mix(2.0, *[(t, audio.marimba(f, 0.35, 0.12)) for t, f in notes])
    c.sound("telefono/sonidos/timbre", audio.normalise(ring, 0.6), loop=True)


# ---------------------------------------------------------------------------------------------
# voices

def _small_clip(c, path, x):
    """A voice clip, mono at low Vorbis quality: speech needs no more."""
    stem = path.replace("/", ".")
    wav = os.path.join(c.work, stem + ".wav")
    audio.write_wav(wav, audio.fade_edges(audio.lowpass(np.asarray(x), 6000)))
    rel = f"audio/{stem}.ogg"
    subprocess.run(["oggenc", "-Q", "-q", VOICE_QUALITY, "--serial", str(audio.serial_for(path)),
                    "-o", os.path.join(c.out, rel), wav], check=True)
    c.pack.clip(path, rel)


def _espeak(c, text, voice, pitch, speed=150, name="voz"):
    raw = os.path.join(c.work, f"{name}.raw.wav")
    subprocess.run(["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(speed), "-a", "160", "-w", raw, text],
                   check=True)
    with wave.open(raw, "rb") as w:
        rate = w.getframerate()
        x = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768
    n = int(round(len(x) * audio.RATE / rate))
    y = np.interp(np.arange(n) * rate / audio.RATE, np.arange(len(x)), x)
    # trim the silence espeak leaves around the words
    loud = np.nonzero(np.abs(y) > 0.01)[0]
    if len(loud):
        y = y[max(0, loud[0] - 480):loud[-1] + 2400]
    return audio.normalise(audio.lowpass(y, 6500), 0.8)


def _hum(f0, seconds=0.9):
    """A closed-mouth "mm-hm": a voiced tone gliding up in two syllables, softened."""
    t = audio.t_axis(seconds)
    half = seconds / 2
    f = np.where(t < half, f0 * (1 - 0.05 * t / half), f0 * (1.18 + 0.12 * (t - half) / half))
    phase = 2 * np.pi * np.cumsum(f) / audio.RATE
    x = sum(a * np.sin(k * phase) for k, a in ((1, 1), (2, 0.45), (3, 0.2), (4, 0.1)))
    env = np.sin(np.pi * np.clip(t / half, 0, 1)) ** 0.7 * (t < half) + \
        np.sin(np.pi * np.clip((t - half) / half, 0, 1)) ** 0.7 * (t >= half)
    return audio.normalise(audio.lowpass(x * env, 1200), 0.7)


def _bark(seed, f0=520):
    t = audio.t_axis(0.18)
    f = f0 * (1.25 - 0.55 * t / 0.18)
    phase = 2 * np.pi * np.cumsum(f) / audio.RATE
    voiced = sum(a * np.sin(k * phase) for k, a in ((1, 1), (2, 0.7), (3, 0.45), (4, 0.25)))
    rough = audio.lowpass(audio.noise(0.18, seed), 3000) * 0.35
    env = audio.env_adsr(len(t), 0.008, 0.05, 0.5, 0.08)
    return audio.normalise((voiced + rough) * env, 0.75)


def _barks(pattern, seed):
    parts = [(at, _bark(seed + i, f0)) for i, (at, f0) in enumerate(pattern)]
    return audio.mix(pattern[-1][0] + 0.3, *parts)


GREETINGS = {
    "hum": lambda c: _hum(260),
    "hum-grave": lambda c: _hum(130),
    "risa": lambda c: _espeak(c, "ja ja ja ja", "es-419+f4", 55, 190, "risa"),
    "risa-grave": lambda c: _espeak(c, "jo jo jo", "es-419+m4", 25, 170, "risa-grave"),
    "risita": lambda c: _espeak(c, "ji ji ji ji", "es-419+f5", 95, 220, "risita"),
    "risita-grave": lambda c: _espeak(c, "je je je", "es-419+m5", 80, 210, "risita-grave"),
    "ladrido": lambda c: _barks([(0, 560), (0.28, 600)], 40),
}
BABBLE = "ba da la mi no pa ta bu li mo na be so la di"


def build_voices(c):
    record = _source()
    for k in record["contactos"]:
        c_id = k["id"]
        _small_clip(c, f"telefono/saludos/{c_id}", GREETINGS[k["saludo"]](c))
        if k.get("voz") == "ladridos":
            _small_clip(c, f"telefono/voces/{c_id}",
                        _barks([(0, 560), (0.3, 600), (1.1, 520), (1.4, 580), (1.7, 620), (2.6, 540), (2.9, 600),
                                (3.8, 560), (4.1, 610), (4.4, 580)], 50))
        for lang, texts in k.get("frases", {}).items():
            v = k["voz"]
            for i, text in enumerate(texts):
                _small_clip(c, f"telefono/frases/{c_id}-{lang}-{i + 1}",
                            _espeak(c, text, v[lang], v["tono"], 145, f"{c_id}-{lang}-{i}"))
    # babble that speaks no language: the general voice and the voices of dialled numbers
    _small_clip(c, "telefono/voces/general", _espeak(c, BABBLE, "en-us+f2", 60, 160, "general"))
    for i, (voice, pitch) in enumerate((("en-us+m2", 35), ("en-us+f4", 70), ("en-us+m6", 50))):
        words = " ".join(BABBLE.split()[i:] + BABBLE.split()[:i])
        _small_clip(c, f"telefono/voces/numero-{i + 1}", _espeak(c, words, voice, pitch, 165, f"numero-{i}"))
