"""Sound synthesis, MIDI writing, FluidSynth rendering and reproducible Ogg Vorbis encoding."""
import os
import struct
import subprocess
import wave
import zlib

import numpy as np

RATE = 48000
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
QUALITY = "4"


def t_axis(seconds):
    return np.arange(int(round(seconds * RATE)), dtype=np.float64) / RATE


def env_adsr(n, a=0.005, d=0.05, s=0.6, r=0.1, hold=None):
    """Attack, decay, sustain, release envelope over n samples."""
    t = np.arange(n, dtype=np.float64) / RATE
    total = n / RATE
    hold = total - r if hold is None else hold
    e = np.where(t < a, t / max(a, 1e-9), 1.0)
    e = np.where((t >= a) & (t < a + d), 1 - (1 - s) * (t - a) / max(d, 1e-9), e)
    e = np.where((t >= a + d) & (t < hold), s, e)
    e = np.where(t >= hold, s * np.clip(1 - (t - hold) / max(r, 1e-9), 0, 1), e)
    return e


def env_exp(n, attack=0.003, decay=0.2):
    t = np.arange(n, dtype=np.float64) / RATE
    return np.minimum(t / attack, 1.0) * np.exp(-t / decay)


def tone(freq, seconds, partials=((1, 1.0),), decay=0.25, attack=0.003, vibrato=0.0):
    """A sum of sine partials (ratio, gain) with an exponential decay; freq may be an array (glide)."""
    t = t_axis(seconds)
    f = np.broadcast_to(np.asarray(freq, dtype=np.float64), t.shape)
    if vibrato:
        f = f * (1 + vibrato * np.sin(2 * np.pi * 5.5 * t))
    phase = 2 * np.pi * np.cumsum(f) / RATE
    out = np.zeros_like(t)
    for ratio, gain in partials:
        out += gain * np.sin(phase * ratio)
    return out * env_exp(len(t), attack, decay)


def bell(freq, seconds, decay=0.5):
    return tone(freq, seconds, ((1, 1.0), (2.76, 0.35), (5.4, 0.12), (8.93, 0.05)), decay=decay)


def marimba(freq, seconds, decay=0.18):
    return tone(freq, seconds, ((1, 1.0), (3.99, 0.25), (10.0, 0.05)), decay=decay, attack=0.002)


def noise(seconds, seed):
    rng = np.random.default_rng(seed)
    return rng.random(int(round(seconds * RATE))) * 2 - 1


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff in Hz (scalar or per-sample array)."""
    c = np.broadcast_to(np.asarray(cutoff, dtype=np.float64), x.shape)
    a = 1 - np.exp(-2 * np.pi * c / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i in range(len(x)):
        acc += a[i] * (x[i] - acc)
        y[i] = acc
    return y


def mix(length_s, *parts):
    """Adds (offset seconds, signal) parts into one buffer of length_s seconds."""
    out = np.zeros(int(round(length_s * RATE)))
    for offset, sig in parts:
        i = int(round(offset * RATE))
        n = min(len(sig), len(out) - i)
        if n > 0:
            out[i:i + n] += sig[:n]
    return out


def normalise(x, peak=0.85):
    m = np.max(np.abs(x))
    return x if m == 0 else x * (peak / m)


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    n_in, n_out = int(fade_in * RATE), int(fade_out * RATE)
    x = x.copy()
    if n_in:
        x[:n_in] *= np.linspace(0, 1, n_in)
    if n_out:
        x[-n_out:] *= np.linspace(1, 0, n_out)
    return x


def write_wav(path, x, channels=1):
    pcm = np.clip(np.round(np.asarray(x) * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def serial_for(name):
    return zlib.crc32(name.encode("utf-8")) & 0x7FFFFFFF


def encode_ogg(wav_path, ogg_path, name):
    """Ogg Vorbis at a pinned quality and a serial number derived from the clip name."""
    subprocess.run(["oggenc", "-Q", "-q", QUALITY, "--serial", str(serial_for(name)),
                    "-o", ogg_path, wav_path], check=True)


# -- songs ------------------------------------------------------------------------------------
NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi_number(token):
    """'C4' -> 60, 'F#5' -> 78, 'Bb3' -> 58."""
    name = token[0].upper()
    rest = token[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + NOTE[name] + shift


def parse_notes(text):
    """'C4:1 E4+G4:0.5 R:1' -> [(beats, [midi numbers])] (R is a rest)."""
    out = []
    for tok in text.split():
        pitch, _, dur = tok.partition(":")
        beats = float(dur) if dur else 1.0
        notes = [] if pitch.upper() == "R" else [midi_number(p) for p in pitch.split("+")]
        out.append((beats, notes))
    return out


def _vlq(n):
    b = [n & 0x7F]
    n >>= 7
    while n:
        b.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(b))


def write_midi(path, song):
    """A format-1 MIDI file from a song record: tempo, tracks of program, channel, volume, notes."""
    tpq = 480
    tracks = []
    tempo_us = int(round(60_000_000 / song["tempo"]))
    meta = _vlq(0) + b"\xff\x51\x03" + tempo_us.to_bytes(3, "big")
    total_ticks = 0
    bodies = []
    for tr in song["tracks"]:
        ch = tr["channel"]
        events = []  # (tick, order, bytes)
        tick = 0
        gate = tr.get("gate", 0.92)
        vel = tr.get("velocity", 90)
        for beats, notes in parse_notes(" ".join(tr["notes"]) if isinstance(tr["notes"], list) else tr["notes"]):
            length = int(round(beats * tpq))
            for n in notes:
                events.append((tick, 1, bytes([0x90 | ch, n, vel])))
                events.append((tick + max(1, int(length * gate)), 0, bytes([0x80 | ch, n, 0])))
            tick += length
        total_ticks = max(total_ticks, tick)
        head = [(0, -3, bytes([0xB0 | ch, 7, tr.get("volume", 100)])),
                (0, -2, bytes([0xB0 | ch, 91, tr.get("reverb", 50)])),
                (0, -1, bytes([0xC0 | ch, tr["program"]]))]
        bodies.append(sorted(head + events))
    tail_ticks = int(round(song.get("tail", 2.0) * tpq))
    meta += _vlq(total_ticks + tail_ticks) + b"\xff\x2f\x00"
    tracks.append(meta)
    for evs in bodies:
        data = b""
        last = 0
        for tick, _, msg in evs:
            data += _vlq(tick - last) + msg
            last = tick
        data += _vlq(total_ticks + tail_ticks - last) + b"\xff\x2f\x00"
        tracks.append(data)
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), tpq))
        for t in tracks:
            f.write(b"MTrk" + struct.pack(">I", len(t)) + t)


def render_midi(mid_path, wav_path, gain=0.5):
    subprocess.run(["fluidsynth", "-n", "-i", "-q", "-r", str(RATE), "-g", str(gain),
                    "-o", "synth.chorus.active=0", "-T", "wav", "-O", "s16",
                    "-F", wav_path, SOUNDFONT, mid_path],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def finish_song_wav(path, peak=0.8, lead=0.15, tail=0.6, floor=0.002):
    """Trims a rendered song: at most `lead` s before the first and `tail` s after the last
    audible sample (above `floor`), fades the last 0.3 s, and scales the peak to `peak`."""
    with wave.open(path, "rb") as w:
        ch, rate = w.getnchannels(), w.getframerate()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768
    assert rate == RATE
    frames = data.reshape(-1, ch)
    loud = np.nonzero(np.max(np.abs(frames), axis=1) > floor)[0]
    if len(loud):
        start = max(0, loud[0] - int(lead * RATE))
        end = min(len(frames), loud[-1] + int(tail * RATE))
        frames = frames[start:end].copy()
    n = min(len(frames), int(0.3 * RATE))
    frames[-n:] *= np.linspace(1, 0, n)[:, None]
    m = np.max(np.abs(frames))
    if m > 0:
        frames = frames * (peak / m)
    write_wav(path, frames.reshape(-1), channels=ch)
