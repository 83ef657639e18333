#!/usr/bin/env python3
"""Checks a runtime pack: index shape, files, PNG sizes, rects, borders, atlases, clips, data
records, skeleton records (every bone, slot, image and animation reference, and the bounds), every
name in assets/src/nombres.json (the shell), assets/src/juegos-nombres.json (the framed games'
shared set), each game's assets/src/<game>-nombres.json and the colouring game's list
assets/src/colorear-nombres.md, trim
margins, and the pack's total size. Standard library only.

Usage: validate.py [PACK]   (default: assets/pack of this checkout). Exit 1 on any problem.
"""
import json
import math
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MAX_BYTES = 40 * 1024 * 1024

# sizes the shell's layout relies on (pixels)
EXACT_SIZES = {
    "PantallaCarga/muneco-cuerpo": (511, 789),
    "PantallaCarga/muneco-brazo": (147, 178),
    "fondos-pantalla/MAINSCENE-fondo-1-rosa": (1242, 2688),
    "fondos-pantalla/MAINSCENE-fondo-2-colinas": (1242, 2688),
    "fondos-pantalla/MAINSCENE-fondo-3-copos-morados": (1242, 2688),
    "fondos-pantalla/MAINSCENE-fondo-4-copos-lila": (1242, 2688),
    "fondos-pantalla/MAINSCENE-fondo-5-aurora": (1242, 2688),
    "fondos-pantalla/MAINSCENE-fondo-6-castillo": (1242, 2688),
}
SLICED = ("MAINSCENE-dock", "Configuracion/redondo", "Configuracion/boton-blanco", "reproductor/panel",
          "reproductor/riel", "reproductor/relleno", "ventana-borrar/ventana", "colorear/piezas/tarjeta-dibujo",
          "colorear/piezas/panel-herramientas", "colorear/piezas/ventana-basura")
SECTION_KINDS = {"data record": "data", "textures": "textures", "sprites": "sprites", "background sprites": "sprites",
                 "buttons": "sprites", "clips": "clips"}


def colorear_names(path):
    """The names of the colouring game's list, by index section: {"data": set, "textures": ...}.

    The list is prose: `name` tokens under '## ' headings; a heading's `prefix/<name>` gives bare
    names their folder; `<key>` stands for each picture key, `x-1` ... `x-N` for a numbered run and
    `herramienta-<same names>-color` for the colour layer of each tool named on its line. Tokens that
    are not names (JSON, file names, wildcards) are skipped; any other token is reported."""
    names = {k: set() for k in ("textures", "sprites", "atlases", "clips", "data")}
    unread = []
    kind, prefix, keys, own = None, "", [], []
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for n, line in enumerate(lines):
        if line.startswith("Default keys"):
            keys = [k.strip() for k in " ".join(lines[n + 1:n + 3]).split(",") if k.strip()]
    for line in lines:
        if line.startswith("## "):
            title = line[3:].split("(")[0].strip().lower()
            kind = next((v for k, v in SECTION_KINDS.items() if title.startswith(k)), None)
            m = re.search(r"`([^`]*)/<name>`", line)
            prefix = m.group(1) + "/" if m else ""
            own = []
            continue
        if kind is None:
            continue
        tokens = re.findall(r"`([^`]+)`", line)
        own += [t for t in tokens if t.startswith("herramienta-") and "<" not in t and not t.endswith("-color")]
        run = re.search(r"`([^`]*?)-1`\s*…\s*`([^`]*?)-(\d+)`", line)
        if run:
            tokens = [t for t in tokens if t not in (run.group(1) + "-1", f"{run.group(2)}-{run.group(3)}")]
            tokens += [f"{run.group(1)}-{i}" for i in range(1, int(run.group(3)) + 1)]
        for t in tokens:
            if '"' in t or "*" in t or t.endswith(".png"):
                continue
            if t == "herramienta-<same names>-color":
                # optional per tool: the eraser paints white, so its picture shows no colour
                names[kind].update(prefix + o + "-color" for o in own if o != "herramienta-borrador")
            elif t.endswith("/<key>"):
                names[kind].update(t[:-5] + k for k in keys)
            elif re.fullmatch(r"[A-Za-z0-9_./-]+", t):
                full = t if "/" in t or "shell's" in line else prefix + t
                names[kind].add(full)
            else:
                unread.append(t)
    return names, keys, unread


def skeleton_problems(rec, index):
    """What is wrong with a skeleton record: unknown references, keys out of order, bad bounds."""
    out = []
    bones = [b.get("name") for b in rec.get("bones", [])]
    if not bones:
        return ["no bones"]
    for i, b in enumerate(rec["bones"]):
        parent = b.get("parent")
        if i == 0 and parent is not None:
            out.append("the first bone must be the root")
        if i > 0 and parent not in bones[:i]:
            out.append(f"bone {b.get('name')}: parent {parent} is not an earlier bone")
    atlas = rec.get("atlas")
    members = index["atlases"].get(atlas, {}).get("sprites", []) if atlas else []
    images = {m.rsplit("/", 1)[-1] for m in members}
    if atlas and atlas not in index["atlases"]:
        out.append(f"atlas {atlas} is not in the pack")
    slots = {}
    atts = rec.get("attachments", {})
    for s in rec.get("slots", []):
        slots[s.get("name")] = s
        if s.get("bone") not in bones:
            out.append(f"slot {s.get('name')}: unknown bone {s.get('bone')}")
        if s.get("attachment") and s["attachment"] not in atts.get(s.get("name"), {}):
            out.append(f"slot {s.get('name')}: unknown attachment {s['attachment']}")
    for sname, group in atts.items():
        if sname not in slots:
            out.append(f"attachments for unknown slot {sname}")
        for aname, a in group.items():
            if a.get("image", aname) not in images:
                out.append(f"attachment {sname}/{aname}: image {a.get('image', aname)} is not in atlas {atlas}")
            if a.get("width", 0) <= 0 or a.get("height", 0) <= 0:
                out.append(f"attachment {sname}/{aname}: no size")

    def keys_ok(where, keys):
        if not keys:
            out.append(f"{where}: no keys")
        times = [k.get("time", 0) for k in keys]
        if times != sorted(times) or any(t < 0 for t in times):
            out.append(f"{where}: key times out of order")
        for k in keys:
            c = k.get("curve", "linear")
            if not (c in ("linear", "stepped") or (isinstance(c, list) and len(c) == 4)):
                out.append(f"{where}: bad curve {c}")

    for aname, anim in rec.get("animations", {}).items():
        if anim.get("duration", -1) < 0:
            out.append(f"animation {aname}: bad duration")
        for bname, lines in anim.get("bones", {}).items():
            if bname not in bones:
                out.append(f"animation {aname}: unknown bone {bname}")
            for kind, keys in lines.items():
                if kind not in ("rotate", "translate", "scale"):
                    out.append(f"animation {aname}: unknown timeline {kind}")
                keys_ok(f"animation {aname} {bname} {kind}", keys)
        for sname, lines in anim.get("slots", {}).items():
            if sname not in slots:
                out.append(f"animation {aname}: unknown slot {sname}")
                continue
            for kind, keys in lines.items():
                if kind == "attachment":
                    for k in keys:
                        if k.get("name") is not None and k["name"] not in atts.get(sname, {}):
                            out.append(f"animation {aname}: slot {sname} has no attachment {k['name']}")
                elif kind != "color":
                    out.append(f"animation {aname}: unknown timeline {kind}")
                keys_ok(f"animation {aname} {sname} {kind}", keys)
    if "bounds" in rec and not out:
        bx, by, bw, bh = rec["bounds"]
        box = setup_box(rec)
        if box and (box[0] < bx - 1 or box[1] < by - 1 or box[2] > bx + bw + 1 or box[3] > by + bh + 1):
            out.append(f"bounds {rec['bounds']} do not hold the setup pose {[round(v, 1) for v in box]}")
        if bw <= 0 or bh <= 0:
            out.append(f"bounds {rec['bounds']} are empty")
    return out


def setup_box(rec):
    """(x0, y0, x1, y1) around the setup pose's attachments."""
    world = {}
    for b in rec["bones"]:
        r = math.radians(b.get("rotation", 0))
        sx, sy = b.get("scaleX", 1), b.get("scaleY", 1)
        m = (math.cos(r) * sx, -math.sin(r) * sy, math.sin(r) * sx, math.cos(r) * sy, b.get("x", 0), b.get("y", 0))
        if "parent" in b:
            p = world[b["parent"]]
            m = (p[0] * m[0] + p[1] * m[2], p[0] * m[1] + p[1] * m[3], p[2] * m[0] + p[3] * m[2],
                 p[2] * m[1] + p[3] * m[3], p[0] * m[4] + p[1] * m[5] + p[4], p[2] * m[4] + p[3] * m[5] + p[5])
        world[b["name"]] = m
    pts = []
    for s in rec.get("slots", []):
        a = rec.get("attachments", {}).get(s["name"], {}).get(s.get("attachment"))
        if not a:
            continue
        m = world[s["bone"]]
        r = math.radians(a.get("rotation", 0))
        for lx, ly in ((-1, -1), (-1, 1), (1, 1), (1, -1)):
            lx, ly = lx * a["width"] / 2, ly * a["height"] / 2
            x = math.cos(r) * lx - math.sin(r) * ly + a.get("x", 0)
            y = math.sin(r) * lx + math.cos(r) * ly + a.get("y", 0)
            pts.append((m[0] * x + m[1] * y + m[4], m[2] * x + m[3] * y + m[5]))
    if not pts:
        return None
    return (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts))


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def png_colour_type(path):
    with open(path, "rb") as f:
        return f.read(26)[25]


def main():
    pack = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "pack"))
    errors = []

    def err(msg):
        errors.append(msg)

    with open(os.path.join(pack, "index.json"), encoding="utf-8") as f:
        index = json.load(f)
    if index.get("version") != 1:
        err("index version is not 1")
    sections = ("textures", "sprites", "atlases", "clips", "data")
    for key in sections:
        if not isinstance(index.get(key), dict):
            err(f"index has no '{key}' object")
            index[key] = {}

    sizes = {}
    for name, tex in index["textures"].items():
        path = os.path.join(pack, tex["file"])
        if not os.path.isfile(path):
            err(f"texture {name}: missing file {tex['file']}")
            continue
        size = png_size(path)
        if size is None:
            err(f"texture {name}: {tex['file']} is not a PNG")
            continue
        sizes[name] = size
        if tex.get("filter") not in ("bilinear", "point") or tex.get("wrap") not in ("clamp", "repeat"):
            err(f"texture {name}: bad filter or wrap")

    for name, sp in index["sprites"].items():
        tex = sp.get("texture")
        if tex not in sizes:
            err(f"sprite {name}: unknown texture {tex}")
            continue
        x, y, w, h = sp["rect"]
        tw, th = sizes[tex]
        if w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > tw or y + h > th:
            err(f"sprite {name}: rect {sp['rect']} outside {tw}x{th}")
        px, py = sp.get("pivot", [0.5, 0.5])
        if "trim" not in sp and not (0 <= px <= 1 and 0 <= py <= 1):
            err(f"sprite {name}: pivot {sp['pivot']} outside the rect")
        left, bottom, right, top = sp.get("border", [0, 0, 0, 0])
        if min(left, bottom, right, top) < 0 or left + right > w or bottom + top > h:
            err(f"sprite {name}: border {sp['border']} does not fit {w}x{h}")
        if "trim" in sp:
            trim = sp["trim"]
            if (not isinstance(trim, list) or len(trim) != 4 or
                    not all(isinstance(v, (int, float)) and not isinstance(v, bool) and v >= 0 for v in trim)):
                err(f"sprite {name}: trim {trim} must be four numbers, none negative")
            else:
                tl, tb, tr, tt = trim
                full_w, full_h = w + tl + tr, h + tb + tt
                # the pivot lies in the untrimmed picture, given in the cut rect's terms
                if not (0 <= px * w + tl <= full_w and 0 <= py * h + tb <= full_h):
                    err(f"sprite {name}: pivot {sp.get('pivot')} outside the untrimmed {full_w}x{full_h} picture")
                if name in EXACT_SIZES and (full_w, full_h) != EXACT_SIZES[name]:
                    err(f"sprite {name}: untrimmed {full_w}x{full_h}, expected {EXACT_SIZES[name][0]}x{EXACT_SIZES[name][1]}")
                if tex in index["textures"] and index["textures"][tex].get("wrap") == "repeat":
                    err(f"sprite {name}: a repeating texture cannot be trimmed (its tiles would not meet)")
        if sp.get("ppu", 100) <= 0:
            err(f"sprite {name}: pixels per unit must be positive")
        if name in EXACT_SIZES and "trim" not in sp and (w, h) != EXACT_SIZES[name]:
            err(f"sprite {name}: {w}x{h}, expected {EXACT_SIZES[name][0]}x{EXACT_SIZES[name][1]}")

    for name in SLICED:
        sp = index["sprites"].get(name)
        if sp and not any(sp.get("border", [])):
            err(f"sprite {name}: expected 9-slice borders")

    for name, at in index["atlases"].items():
        for sname in at.get("sprites", []):
            sp = index["sprites"].get(sname)
            if sp is None:
                err(f"atlas {name}: sprite {sname} is not in sprites")
            elif sp["texture"] != at["texture"]:
                err(f"atlas {name}: sprite {sname} uses texture {sp['texture']}")

    for name, clip in index["clips"].items():
        path = os.path.join(pack, clip["file"])
        if not os.path.isfile(path):
            err(f"clip {name}: missing file {clip['file']}")
            continue
        with open(path, "rb") as f:
            magic = f.read(4)
        if magic not in (b"OggS", b"RIFF"):
            err(f"clip {name}: {clip['file']} is neither Ogg nor WAV")

    records = {}
    for name, d in index["data"].items():
        path = os.path.join(pack, d["file"])
        try:
            with open(path, encoding="utf-8") as f:
                records[name] = json.load(f)
        except (OSError, ValueError) as e:
            err(f"data {name}: {e}")

    # every name the shell and the framed games' loader look up
    names_files = sorted(f for f in os.listdir(os.path.join(ROOT, "assets", "src")) if f.endswith("nombres.json"))
    for names_file in names_files:
        with open(os.path.join(ROOT, "assets", "src", names_file), encoding="utf-8") as f:
            wanted = json.load(f)
        for key in sections[1:]:
            for name in wanted.get(key, {}):
                if name not in index[key]:
                    err(f"{key[:-1]} {name}: not in the pack ({names_file})")
    # the instruments' pictures all come from their one atlas
    with open(os.path.join(ROOT, "assets", "src", "instrumentos-nombres.json"), encoding="utf-8") as f:
        wanted = json.load(f)
    members = set(index["atlases"].get("instrumentos/piezas", {}).get("sprites", []))
    for name in wanted.get("sprites", {}):
        if name not in members:
            err(f"atlas instrumentos/piezas: missing {name}")
    # every name the colouring game looks up
    listed, keys, unread = colorear_names(os.path.join(ROOT, "assets", "src", "colorear-nombres.md"))
    for t in unread:
        err(f"colouring name list: cannot read `{t}`")
    for key, wanted_names in listed.items():
        for name in sorted(wanted_names):
            if name not in index[key]:
                err(f"{key[:-1]} {name}: not in the pack (colouring list)")
    if len(keys) != 12 or len(set(keys)) != 12:
        err(f"colouring list: expected 12 distinct picture keys, found {len(keys)}")
    for atlas in ("colorear/piezas", "colorear/fondo"):
        members = set(index["atlases"].get(atlas, {}).get("sprites", []))
        want = {n for n in listed["sprites"] if n.startswith(atlas + "/")}
        if want - members:
            err(f"atlas {atlas}: missing {sorted(want - members)}")
    thumbs = index["atlases"].get("fondos-pantalla/miniaturas/fondos-miniaturas", {}).get("sprites", [])
    for n in range(1, 7):
        if not any(f"miniatura-{n}" in s.rsplit("/", 1)[-1] for s in thumbs):
            err(f"thumbnail atlas: no sprite named with miniatura-{n}")

    # references inside the data records
    ficha = records.get("ficha-de-la-app", {})
    for field in ("nombre", "paquete", "version", "codigo", "orientacion", "llave", "alias", "admobAppId", "banner",
                  "intersticial", "espanol", "ingles", "portugues", "banderaEspanol", "banderaIngles",
                  "banderaPortugues", "dibujoCarga"):
        if field not in ficha:
            err(f"app record: no field {field}")
    for field in ("banderaEspanol", "banderaIngles", "banderaPortugues", "dibujoCarga"):
        ref = ficha.get(field)
        if ref and ref not in index["sprites"]:
            err(f"app record: {field} names {ref}, not in the pack")
    songs = records.get("reproductor/canciones", {}).get("canciones", [])
    if len(songs) < 4:
        err("music player: fewer than four songs")
    for s in songs:
        if s.get("clip") not in index["clips"]:
            err(f"song {s.get('nombreIngles')}: clip {s.get('clip')} not in the pack")
        if s.get("portada") not in index["sprites"]:
            err(f"song {s.get('nombreIngles')}: cover {s.get('portada')} not in the pack")
        for field in ("nombreEspanol", "nombreIngles", "nombrePortugues"):
            if not s.get(field):
                err(f"song {s.get('clip')}: empty {field}")
        if not isinstance(s.get("vueltas"), int) or s["vueltas"] < 1:
            err(f"song {s.get('clip')}: vueltas must be a positive integer")

    # the colouring pictures: safe keys in card order, portrait line art with alpha, opaque patterns
    pictures = records.get("colorear/dibujos", {}).get("dibujos", [])
    if pictures != keys:
        err(f"data colorear/dibujos: {pictures} is not the card order {keys}")
    for k in pictures:
        if not re.fullmatch(r"[a-z0-9][a-z0-9-]*", k):
            err(f"picture key {k!r} is not a plain file name")
        tex = index["textures"].get(f"colorear/dibujos/{k}")
        if tex is None or f"colorear/dibujos/{k}" not in sizes:
            continue
        w, h = sizes[f"colorear/dibujos/{k}"]
        if w * 1.5625 != h:
            err(f"line art {k}: {w}x{h} is not 1 : 1.5625")
        if png_colour_type(os.path.join(pack, tex["file"])) != 6:
            err(f"line art {k}: not RGBA")
    for i in range(1, 11):
        tex = index["textures"].get(f"colorear/patrones/patron-{i}")
        if tex and png_colour_type(os.path.join(pack, tex["file"])) != 2:
            err(f"pattern {i}: not opaque RGB")

    # skeleton records: references, keys and the setup pose's box
    for name, rec in records.items():
        if isinstance(rec, dict) and "bones" in rec:
            for e in skeleton_problems(rec, index):
                err(f"skeleton {name}: {e}")
    for name in wanted.get("data", {}):
        if not name.startswith("personajes/") or name not in records:
            continue
        rec = records[name]
        anims = set(rec.get("animations", {}))
        if name == "personajes/manita":
            if "click" not in anims:
                err(f"skeleton {name}: no \"click\" animation")
            continue
        for a in ("idle", "talking", "waing"):
            if a not in anims:
                err(f"skeleton {name}: no \"{a}\" animation")
        x, y, w, h = rec.get("bounds", [0, 0, 0, 0])
        if abs(y) > 5 or not 800 <= h <= 1000:
            err(f"skeleton {name}: bounds {rec.get('bounds')} do not stand on y = 0 about 900 tall")
        if y + h < 850 or y > 480:
            err(f"skeleton {name}: bounds {rec.get('bounds')} miss the bust 480 to 850")

    total = 0
    for dirpath, _, files in os.walk(pack):
        total += sum(os.path.getsize(os.path.join(dirpath, f)) for f in files)
    if total > MAX_BYTES:
        err(f"pack is {total / 1e6:.1f} MB, over {MAX_BYTES / 1e6:.0f} MB")

    for e in errors:
        print(f"[assets] {e}")
    counts = ", ".join(f"{len(index[k])} {k}" for k in sections)
    print(f"[assets] {pack}: {counts}, {total / 1e6:.1f} MB: {'OK' if not errors else f'{len(errors)} problems'}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
