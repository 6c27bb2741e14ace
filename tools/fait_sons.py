#!/usr/bin/env python3
"""Synthesises the game's sound effects and writes them as WAV files.

Run from the repository root:  python3 tools/fait_sons.py
It rewrites resources/sounds/<n>.wav, sound n being the number the game
asks for (resources/sons.h names them). The WAV files are what the build
embeds; this script is only how they were made, kept so a sound can be
made again. Everything is deterministic (no clock, no random module, noise
from a fixed linear congruential generator): running it twice gives the
same files byte for byte.

The character is that of early arcade machines: square and pulse waves,
pitch sweeps and noise, each sound shorter than 200 ms, 22050 samples a
second, 16-bit mono. Every sound is scaled to the same loudness (the same
mean square over its sounding part), so no effect drowns the others.
"""

import math
import os
import struct
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOUNDS = os.path.join(ROOT, "resources", "sounds")

RATE = 22050
LIMIT_MS = 200           # every sound is shorter than this
TARGET_RMS = 0.16        # loudness of every sound, as a fraction of full scale
PEAK = 0.9               # no sample louder than this after scaling
FADE_MS = 3              # ramps at both ends, so no sound starts with a click


# ---------------------------------------------------------------- sources

class Noise:
    """A fixed pseudo-random sequence in [-1, 1) (32-bit LCG)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) / float(1 << 23) - 1.0


def samples(ms):
    return int(RATE * ms / 1000)


def pulse(phase, duty):
    """A pulse wave of the given duty cycle, phase in cycles."""
    return 1.0 if (phase % 1.0) < duty else -1.0


def tone(ms, f0, f1=None, duty=0.5, decay=0.0, vibrato=0.0):
    """A pulse wave sweeping from f0 to f1 Hz (exponentially), with an
    optional exponential decay (per second) and vibrato (Hz of wobble)."""
    f1 = f0 if f1 is None else f1
    n = samples(ms)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / n
        f = f0 * (f1 / f0) ** t
        if vibrato:
            f *= 1.0 + 0.03 * math.sin(2 * math.pi * vibrato * i / RATE)
        phase += f / RATE
        out.append(pulse(phase, duty) * math.exp(-decay * i / RATE))
    return out


def noise(ms, seed, decay=0.0, hold=1):
    """Noise, each value held for `hold` samples (a larger hold sounds lower,
    as the noise channels of old sound chips did)."""
    gen = Noise(seed)
    out = []
    v = 0.0
    for i in range(samples(ms)):
        if i % hold == 0:
            v = gen.next()
        out.append(v * math.exp(-decay * i / RATE))
    return out


def rumble(ms, seed, hold0, hold1, decay):
    """Noise whose hold grows from hold0 to hold1: an explosion falling in pitch."""
    gen = Noise(seed)
    out = []
    v = 0.0
    count = 0
    n = samples(ms)
    for i in range(n):
        hold = int(round(hold0 + (hold1 - hold0) * i / n))
        if count <= 0:
            v = gen.next()
            count = max(1, hold)
        count -= 1
        out.append(v * math.exp(-decay * i / RATE))
    return out


def notes(freqs, ms_each, duty=0.5, decay=6.0):
    """An arpeggio: one short pulse tone per frequency."""
    out = []
    for f in freqs:
        out += tone(ms_each, f, duty=duty, decay=decay)
    return out


def mix(*parts):
    """Sum of sounds (the shorter ones padded with silence), each (gain, samples)."""
    n = max(len(p) for _, p in parts)
    out = [0.0] * n
    for gain, p in parts:
        for i, v in enumerate(p):
            out[i] += gain * v
    return out


def note(name):
    """Frequency of a note such as 'C5' or 'F#6' (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    s = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        s += 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((s + 12 * (octave - 4)) / 12)


# ---------------------------------------------------------------- the sounds

# Brick values 1 to 7 climb a major pentatonic scale.
BRICK_NOTES = ["C5", "D5", "E5", "G5", "A5", "C6", "D6"]


def brick(value):
    f = note(BRICK_NOTES[value - 1])
    return mix((1.0, tone(70, f, f * 0.98, duty=0.5, decay=18.0)),
               (0.35, tone(70, 2 * f, duty=0.25, decay=40.0)))


SOUNDS_TABLE = [
    # n   name                   samples
    (0,  "serve",               lambda: notes([note("E5"), note("B5")], 45, duty=0.25, decay=4.0)),
    (1,  "wall or ceiling",     lambda: tone(35, note("A5"), duty=0.5, decay=30.0)),
    (2,  "paddle",              lambda: tone(55, note("A4"), note("G4"), duty=0.25, decay=20.0)),
    (3,  "brick 1",             lambda: brick(1)),
    (4,  "brick 2",             lambda: brick(2)),
    (5,  "brick 3",             lambda: brick(3)),
    (6,  "brick 4",             lambda: brick(4)),
    (7,  "brick 5",             lambda: brick(5)),
    (8,  "brick 6",             lambda: brick(6)),
    (9,  "brick 7",             lambda: brick(7)),
    (10, "cracked 7",           lambda: mix((1.0, noise(50, 7, decay=45.0)),
                                            (0.5, tone(50, note("E7"), duty=0.5, decay=60.0)))),
    (11, "wall X",              lambda: mix((0.6, tone(80, 220.0, duty=0.5, decay=25.0)),
                                            (0.6, tone(80, 233.1, duty=0.5, decay=25.0)),
                                            (0.3, noise(20, 11, decay=80.0, hold=2)))),
    (12, "capsule: life",       lambda: notes([note(n) for n in ("C5", "E5", "G5", "C6")], 40)),
    (13, "capsule: points",     lambda: notes([note(n) for n in ("E6", "G6") * 3], 25, duty=0.25)),
    (14, "capsule: brake",      lambda: tone(150, note("C6"), note("C4"), duty=0.5, decay=5.0)),
    (15, "capsule: bomb",       lambda: mix((0.7, tone(180, 180.0, 50.0, duty=0.5, decay=6.0)),
                                            (0.7, rumble(180, 15, 2, 12, 8.0)))),
    (16, "capsule: missile",    lambda: tone(120, note("C5"), note("C7"), duty=0.25, decay=4.0)),
    (17, "capsule: super ball", lambda: notes([note(n) for n in ("C6", "E6", "G6", "B6", "D7")], 30,
                                              duty=0.125, decay=4.0)),
    (18, "missile launch",      lambda: mix((0.6, tone(150, 300.0, 1800.0, duty=0.5, decay=8.0)),
                                            (0.6, noise(150, 18, decay=12.0, hold=3)))),
    (19, "life lost",           lambda: mix((1.0, rumble(195, 19, 1, 40, 10.0)),
                                            (0.5, tone(195, 160.0, 40.0, duty=0.5, decay=9.0)))),
    (20, "level cleared",       lambda: notes([note(n) for n in ("G5", "C6", "E6", "G6")], 48,
                                              duty=0.5, decay=3.0)),
    (21, "game over",           lambda: notes([note(n) for n in ("G4", "D#4", "C4")], 65,
                                              duty=0.5, decay=4.0)),
]


# ---------------------------------------------------------------- output

def level(s):
    """Scales a sound to the common loudness, under the peak, with ramps."""
    fade = samples(FADE_MS)
    n = len(s)
    s = [v * min(1.0, i / fade, (n - 1 - i) / fade) for i, v in enumerate(s)]
    sounding = [v for v in s if abs(v) > 0.02 * max(abs(x) for x in s)]
    rms = math.sqrt(sum(v * v for v in sounding) / len(sounding))
    gain = TARGET_RMS / rms
    peak = max(abs(v) for v in s)
    gain = min(gain, PEAK / peak)
    return [v * gain for v in s]


def write(path, s):
    frames = b"".join(struct.pack("<h", int(round(v * 32767))) for v in s)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    os.makedirs(SOUNDS, exist_ok=True)
    for n, name, make in SOUNDS_TABLE:
        s = level(make())
        ms = 1000.0 * len(s) / RATE
        assert ms < LIMIT_MS, f"{name} lasts {ms:.0f} ms"
        write(os.path.join(SOUNDS, f"{n}.wav"), s)
        print(f"{n:2d}.wav  {ms:5.1f} ms  {name}")


if __name__ == "__main__":
    main()
