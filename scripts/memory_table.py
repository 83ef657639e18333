#!/usr/bin/env python3
"""Peak and settled resident memory of the headless app, one row per screen.

Each row plays a short script from a fresh process and a fresh data folder, then lets the screen
stand still for a few seconds of frames: "settled" is the resident memory then, "peak" the
process's high-water mark up to then. A game adds its screen by adding one row
to ROWS (the steps that reach it from the home screen).

    scripts/memory_table.py [--app build/release/app/fenlora] [--frames]

--frames adds the flatness rows: the home screen after 500, 5,000 and 20,000 frames.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

HOME = "Lienzo/Telefono/ZonaSegura/Inicio/"
PICKER = "Colorear/Canvas/Elegir/ZonaSegura/Vista/Contenido/"

# (row, the steps from the home screen). Every row starts on "Main" after its first seconds.
ROWS = [
    ("Main", []),
    ("settings open", ["tap-object " + HOME + "Dock/IconoConfiguracion", "wait 2"]),
    ("player open", ["tap-object " + HOME + "Dock/IconoMusica", "wait 2"]),
    ("colouring picker", ["tap-object " + HOME + "IconoColorear", "wait 4"]),
    ("colouring, a picture open",
     ["tap-object " + HOME + "IconoColorear", "wait 4", "tap-object " + PICKER + "Tarjeta-1", "wait 3"]),
    # Eight strokes across the page: each one an undo step.
    ("colouring, eight strokes",
     ["tap-object " + HOME + "IconoColorear", "wait 4", "tap-object " + PICKER + "Tarjeta-1", "wait 3"] +
     [line for i in range(8) for line in
      (f"press 200 {900 + 150 * i}", f"move 500 {960 + 150 * i}", f"move 900 {1000 + 150 * i}", "release", "wait 0.5")]),
]

SETTLE_SECONDS = 5  # of frames on the fixed clock, after the steps


def status_kb(pid, field):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def measure(app, steps, settle_frames=None):
    """Plays the steps and lets the screen settle; returns (peak MB so far, settled MB)."""
    with tempfile.TemporaryDirectory(prefix="fenlora-memory-") as data:
        marker = os.path.join(data, "reached")
        lines = [f"data {data}", "seed 7", "wait 4", *steps]
        lines.append(f"frames {settle_frames}" if settle_frames else f"wait {SETTLE_SECONDS}")
        lines.append(f"dump {marker}.settled")
        lines.append("wait 60")  # holds the process while the settled figure is read
        script = os.path.join(data, "row.txt")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        proc = subprocess.Popen([app, "--headless", "--script", script], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, env=env)
        peak = settled = None
        try:
            while proc.poll() is None:
                if os.path.exists(marker + ".settled"):
                    peak = status_kb(proc.pid, "VmHWM")
                    settled = status_kb(proc.pid, "VmRSS")
                    break
                time.sleep(0.02)
        finally:
            proc.kill()
            proc.wait()
        if peak is None or settled is None:
            raise RuntimeError("the app stopped before the screen was reached (exit %s)" % proc.returncode)
        return peak / 1024, settled / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--app", default=os.path.join(root, "build", "release", "app", "fenlora"))
    parser.add_argument("--frames", action="store_true", help="add the home screen after 500, 5,000 and 20,000 frames")
    args = parser.parse_args()
    if not os.access(args.app, os.X_OK):
        sys.exit(f"no app at {args.app} (build it, or pass --app)")
    rows = [(name, steps, None) for name, steps in ROWS]
    if args.frames:
        rows += [(f"Main, {n:,} frames", [], n) for n in (500, 5000, 20000)]
    print(f"{'screen':<28} {'peak MB':>8} {'settled MB':>11}")
    for name, steps, frames in rows:
        peak, settled = measure(args.app, steps, frames)
        print(f"{name:<28} {peak:>8.1f} {settled:>11.1f}", flush=True)


if __name__ == "__main__":
    main()
