#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs: scripts/fuzz_seeds.py OUT_DIR.

Seeds come from the committed pack (its smallest sounds and pictures, its index and records),
from the system's fonts (their GPOS tables) and from small files made here."""
import glob
import json
import os
import struct
import sys
import zlib

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
pack = os.path.join(root, "assets", "pack")
out = sys.argv[1]


def put(target, name, data):
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def smallest(pattern, count):
    files = sorted(glob.glob(os.path.join(pack, pattern)), key=os.path.getsize)
    return files[:count]


# Preferences.
put("preferences", "tipico.json", json.dumps({"monedas": 120, "idioma": "es", "fondo": "fondo-3", "volumen": 80}))
put("preferences", "raro.json", '{"a": 18446744073709551615, "b": -9223372036854775808, "c": 1.5, "d": [1, {"e": null}]}')


# PNG: three made here (RGBA, 1-bit grey, palette with transparency) and the pack's smallest.
def png(width, height, colour, depth, rows, extra=b""):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)
    raw = b"".join(b"\0" + r for r in rows)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


put("png", "rgba.png", png(4, 4, 6, 8, [bytes(range(16))] * 4))
put("png", "gris1.png", png(8, 8, 0, 1, [b"\xaa"] * 8))
plte = struct.pack(">I", 6) + b"PLTE" + b"\xff\0\0\0\xff\0" + struct.pack(">I", zlib.crc32(b"PLTE\xff\0\0\0\xff\0") & 0xFFFFFFFF)
trns = struct.pack(">I", 1) + b"tRNS" + b"\x80" + struct.pack(">I", zlib.crc32(b"tRNS\x80") & 0xFFFFFFFF)
put("png", "paleta.png", png(2, 2, 3, 8, [b"\0\1", b"\1\0"], plte + trns))
for f in smallest("textures/*.png", 2):
    put("png", os.path.basename(f), open(f, "rb").read())


# WAV: 16-bit mono, float stereo, 8-bit, and an empty data chunk.
def wav(fmt, channels, rate, bits, data):
    block = channels * bits // 8
    body = b"WAVE" + b"fmt " + struct.pack("<IHHIIHH", 16, fmt, channels, rate, rate * block, block, bits)
    body += b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


put("wav", "pcm16.wav", wav(1, 1, 22050, 16, struct.pack("<16h", *[i * 2000 - 16000 for i in range(16)])))
put("wav", "float.wav", wav(3, 2, 48000, 32, struct.pack("<8f", *[i / 8 for i in range(8)])))
put("wav", "pcm8.wav", wav(1, 1, 8000, 8, bytes(range(0, 256, 16))))
put("wav", "vacio.wav", wav(1, 2, 44100, 16, b""))

# OGG: the pack's shortest sounds.
for f in smallest("audio/*.ogg", 3):
    put("ogg", os.path.basename(f), open(f, "rb").read())

# The pack index: the real one and a small one using every section.
put("pack_index", "index.json", open(os.path.join(pack, "index.json"), "rb").read())
put("pack_index", "pequeno.json", json.dumps({
    "version": 1,
    "textures": {"t": {"file": "textures/t.png", "filter": "point", "wrap": "repeat"}},
    "sprites": {"s": {"texture": "t", "rect": [0, 0, 2, 2], "pivot": [0, 1], "border": [1, 0, 0, 1], "ppu": 50}},
    "atlases": {"a": {"texture": "t", "sprites": ["s"]}},
    "clips": {"c": {"file": "audio/c.ogg", "stream": True}},
    "data": {"d": {"file": "data/d.json"}}}))

# Data records: the pack's, an ads settings file, and a deep one.
for f in glob.glob(os.path.join(pack, "data", "*.json")):
    put("data_records", os.path.basename(f), open(f, "rb").read())
put("data_records", "anuncios.json", json.dumps({
    "consentGiven": True, "startCallback": "failed", "delivery": "lockstep", "displayScale": 2.5,
    "latency": {"banner": 0.2, "show": 0}}))
put("data_records", "hondo.json", "[" * 60 + "1" + "]" * 60)


# GPOS tables of the system's fonts.
def table(path, tag):
    data = open(path, "rb").read()
    count = struct.unpack(">H", data[4:6])[0]
    for i in range(count):
        t, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        if t == tag:
            return data[offset:offset + length]
    return None


for font in glob.glob("/usr/share/fonts/truetype/andika/Andika-Regular.ttf") + \
        glob.glob("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"):
    gpos = table(font, b"GPOS")
    if gpos:
        put("gpos", os.path.basename(font) + ".gpos", gpos)

# Runner scripts.
put("runner_script", "visita.txt", "frames 2\ntap 270 900\nframes 3\nkey back\nwait 0.2\ndump arbol.json\n")
put("runner_script", "ajustes.txt", "lang pt\ndpi 320\nsafe-area 0 40 0 20\nseed 7\nclock 2026-12-27 10:00:00.000\n"
    "log registro.txt\npress 100 100 1\nmove 120 140 1\nrelease 120 140 1\nframes 2\nquit\n")
put("runner_script", "datos.txt", "data otra\nframes 1\ntap-object Main\nstep 0.05\nframes 2\n")
