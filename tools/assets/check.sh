#!/usr/bin/env bash
# Checks the committed pack: validates assets/pack, then rebuilds a sample (the app record, the
# settings atlas, the loading atlas and its sound, the tap sound, the colouring game's pictures,
# patterns, tips and atlases, the framed games' shared set, the skeletal characters, the chat) into a temp folder and compares it byte for byte with assets/pack. With --full, rebuilds everything and compares the whole pack.
# Skips the rebuild (exit 0) with a message when the tools are not installed (see setup.sh).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
pack=$root/assets/pack

python3 "$here/validate.py" "$pack" || exit 1

missing=()
command -v rsvg-convert >/dev/null || missing+=("rsvg-convert (librsvg2-bin)")
command -v oggenc >/dev/null || missing+=("oggenc (vorbis-tools)")
/usr/bin/python3 -c "import PIL, numpy" 2>/dev/null || missing+=("python3-pil python3-numpy")
[ -d "$here/node_modules/@twemoji/svg" ] && [ -d "$here/node_modules/openmoji/black/svg" ] ||
  missing+=("node_modules (npm ci in tools/assets)")
if [ "${1:-}" = "--full" ]; then
  command -v fluidsynth >/dev/null || missing+=("fluidsynth")
  [ -f /usr/share/sounds/sf2/FluidR3_GM.sf2 ] || missing+=("fluid-soundfont-gm")
  command -v espeak-ng >/dev/null || missing+=("espeak-ng")
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "[assets] rebuild check skipped: missing ${missing[*]} (run tools/assets/setup.sh)"
  exit 0
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if [ "${1:-}" = "--full" ]; then
  /usr/bin/python3 "$here/build.py" "$tmp/pack" >/dev/null || exit 1
  if diff -rq "$pack" "$tmp/pack"; then
    echo "[assets] full rebuild matches assets/pack byte for byte"
    exit 0
  fi
  echo "[assets] full rebuild differs from assets/pack" >&2
  exit 1
fi

/usr/bin/python3 "$here/build.py" "$tmp/pack" --only ficha,configuracion,carga,toque,colorear,juegos,personajes,chat,chat-sonidos >/dev/null || exit 1
status=0
count=0
while IFS= read -r -d '' f; do
  rel=${f#"$tmp/pack/"}
  [ "$rel" = index.json ] && continue
  count=$((count + 1))
  if ! cmp -s "$f" "$pack/$rel"; then
    echo "[assets] $rel differs from the committed pack" >&2
    status=1
  fi
done < <(find "$tmp/pack" -type f -print0)
# the sample's index entries must equal the committed ones
python3 - "$tmp/pack/index.json" "$pack/index.json" <<'PY' || status=1
import json, sys
sample, full = (json.load(open(p, encoding="utf-8")) for p in sys.argv[1:3])
bad = [f"{k}/{n}" for k in ("textures", "sprites", "atlases", "clips", "data")
       for n, v in sample[k].items() if full[k].get(n) != v]
for b in bad:
    print(f"[assets] index entry {b} differs from the committed index", file=sys.stderr)
sys.exit(1 if bad else 0)
PY
if [ $status -eq 0 ]; then
  echo "[assets] sample rebuild ($count files) matches assets/pack byte for byte"
fi
exit $status
