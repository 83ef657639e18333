#!/usr/bin/env bash
# Rebuilds the whole asset pack into OUT (default: assets/pack of this checkout).
# Needs the Debian packages in packages.txt and the npm packages of package-lock.json (setup.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/assets/pack}

if [ ! -d "$here/node_modules/@twemoji/svg" ] || [ ! -d "$here/node_modules/openmoji/black/svg" ]; then
  (cd "$here" && npm ci --no-audit --no-fund)
fi
if [ -e "$out" ] && [ ! -f "$out/index.json" ] && [ -n "$(ls -A "$out")" ]; then
  echo "[assets] $out is not empty and holds no pack: not touching it" >&2
  exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 "$here/build.py" "$tmp/pack"
mkdir -p "$out"
rm -rf "$out/textures" "$out/audio" "$out/data" "$out/index.json"
cp -r "$tmp/pack/." "$out/"
python3 "$here/validate.py" "$out"
