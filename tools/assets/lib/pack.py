"""The runtime pack: textures, sprites, atlases, clips and data records with their index."""
import json
import os

import numpy as np
from PIL import Image


def file_stem(name):
    return name.replace("/", ".")


def trimmed(spath, img, opts):
    """(path, picture without its transparent margins, options with trim and the moved pivot)."""
    if any(opts.get("border", (0, 0, 0, 0))):
        return spath, img, opts  # slicing needs the whole picture
    rgba = img.convert("RGBA")
    box = rgba.getchannel("A").getbbox()
    if box is None or box == (0, 0, img.width, img.height):
        return spath, img, opts
    # keep one transparent pixel round the picture: filtering at the cut edge then blends with
    # transparency, as it did in the whole picture, so both draw alike at any scale
    box = (max(box[0] - 1, 0), max(box[1] - 1, 0), min(box[2] + 1, img.width), min(box[3] + 1, img.height))
    if box == (0, 0, img.width, img.height):
        return spath, img, opts
    left, top, right, bottom = box[0], box[1], img.width - box[2], img.height - box[3]
    cut = rgba.crop(box)
    px, py = opts.get("pivot", (0.5, 0.5))
    out = dict(opts)
    # the pivot stays on its picture pixel: normalised in the cut rect (it may leave 0..1)
    out["pivot"] = ((px * img.width - left) / cut.width, (py * img.height - bottom) / cut.height)
    out["trim"] = (left, bottom, right, top)
    return spath, cut, out


class Pack:
    def __init__(self, out):
        self.out = out
        self.index = {"version": 1, "textures": {}, "sprites": {}, "atlases": {}, "clips": {}, "data": {}}
        for sub in ("textures", "audio", "data"):
            os.makedirs(os.path.join(out, sub), exist_ok=True)

    # -- images -------------------------------------------------------------------------------
    def _save_png(self, img, rel):
        path = os.path.join(self.out, rel)
        if img.mode == "RGBA" and np.asarray(img.getchannel("A")).min() == 255:
            img = img.convert("RGB")
        img.save(path, format="PNG", optimize=True)

    def texture(self, name, img, filt="bilinear", wrap="clamp"):
        rel = f"textures/{file_stem(name)}.png"
        self._save_png(img, rel)
        self.index["textures"][name] = {"file": rel, "filter": filt, "wrap": wrap}

    def sprite(self, path, texture, rect, pivot=(0.5, 0.5), border=(0, 0, 0, 0), ppu=100, trim=(0, 0, 0, 0)):
        entry = {
            "texture": texture,
            "rect": [int(v) for v in rect],
            "pivot": [round(float(pivot[0]), 6), round(float(pivot[1]), 6)],
            "border": [int(v) for v in border],
            "ppu": ppu,
        }
        if any(trim):
            entry["trim"] = [int(v) for v in trim]
        self.index["sprites"][path] = entry

    def single(self, path, img, **kw):
        """A texture of its own holding one sprite of the same name."""
        self.texture(path, img)
        self.sprite(path, path, (0, 0, img.width, img.height), **kw)

    def atlas(self, path, items, width=2048, pad=2, trim=False):
        """Shelf-packs items [(sprite path, image, options dict)] into one texture named path.

        With trim, each picture without 9-slice borders loses its fully transparent margins (but one
        pixel); the
        sprite records them as "trim" (left, bottom, right, top) and keeps its pivot on the same
        picture point, so the untrimmed picture draws exactly as before."""
        if trim:
            items = [trimmed(*item) for item in items]
        order = sorted(range(len(items)), key=lambda i: (-items[i][1].height, -items[i][1].width, items[i][0]))
        x = y = shelf = 0
        places = {}
        used_w = 0
        for i in order:
            img = items[i][1]
            w, h = img.width + 2 * pad, img.height + 2 * pad
            if w > width:
                raise ValueError(f"{items[i][0]} is wider than the atlas {path}")
            if x + w > width:
                x, y, shelf = 0, y + shelf, 0
            places[i] = (x + pad, y + pad)
            x += w
            shelf = max(shelf, h)
            used_w = max(used_w, x)
        total_h = y + shelf
        canvas = np.zeros((total_h, used_w, 4), dtype=np.uint8)
        for i, (px, py) in places.items():
            a = np.asarray(items[i][1].convert("RGBA"))
            h, w = a.shape[:2]
            canvas[py:py + h, px:px + w] = a
            # extrude the edges into the padding so bilinear sampling never reads a neighbour
            for k in range(1, pad + 1):
                canvas[py - k, px:px + w] = a[0]
                canvas[py + h - 1 + k, px:px + w] = a[-1]
            canvas[py - pad:py + h + pad, px - pad:px] = canvas[py - pad:py + h + pad, px:px + 1]
            canvas[py - pad:py + h + pad, px + w:px + w + pad] = canvas[py - pad:py + h + pad, px + w - 1:px + w]
        self.texture(path, Image.fromarray(canvas, "RGBA"))
        names = []
        for i, (spath, img, opts) in enumerate(items):
            px, py = places[i]
            self.sprite(spath, path, (px, py, img.width, img.height), **opts)
            names.append(spath)
        self.index["atlases"][path] = {"texture": path, "sprites": names}

    # -- sounds and data ----------------------------------------------------------------------
    def clip(self, path, rel, stream=False):
        self.index["clips"][path] = {"file": rel, "stream": stream}

    def data(self, path, record):
        rel = f"data/{file_stem(path)}.json"
        with open(os.path.join(self.out, rel), "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False, indent=2)
            f.write("\n")
        self.index["data"][path] = {"file": rel}

    def write_index(self):
        for key in ("textures", "sprites", "atlases", "clips", "data"):
            self.index[key] = dict(sorted(self.index[key].items()))
        with open(os.path.join(self.out, "index.json"), "w", encoding="utf-8") as f:
            json.dump(self.index, f, ensure_ascii=False, indent=1)
            f.write("\n")
