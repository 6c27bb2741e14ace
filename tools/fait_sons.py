#!/usr/bin/env python3
"""Synthesises the game's sound effects and writes them as WAV files.

Run from the repository root:  python3 tools/fait_sons.py [FOLDER]
It rewrites resources/sounds/<n>.wav (or FOLDER/<n>.wav), sound n being the number the game
asks for (resources/sons.h names them). The WAV files are what the build
embeds; this script is only how they were made, kept so a sound can be
made again. Everything is deterministic (no clock, no random module, noise
from a fixed linear congruential generator): running it twice gives the
same files byte for byte.

The character is that of early arcade machines: square and pulse waves,
pitch sweeps and noise, each sound shorter than 200 ms, 22050 samples a
second, 16-bit mono. The waves are band-limited (each edge of a pulse is
smoothed by a polynomial step, so its harmonics do not fold back below the
Nyquist frequency) and centred (a pulse of any duty has no DC). The notes of
an arpeggio meet without a click (the phase runs on and each note starts and
ends on a short ramp), every sound fades in and out over 10 ms, and each is
scaled to a loudness measured as the ear weighs it (the K-weighting of
loudness meters: a high shelf and a high-pass before the mean square), the
frequent ones a little softer, no peak above -9 dBFS, so that the game's
mixer can sum three or four of them without clipping. Every step runs once
over the samples: the whole set takes well under a second.
"""

import math
import os
import struct
import sys
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOUNDS = os.path.join(ROOT, "resources", "sounds")

RATE = 22050
LIMIT_MS = 200           # every sound is shorter than this
PEAK = 10 ** (-9 / 20)   # no sample louder than -9 dBFS after scaling
FADE_MS = 10             # ramps at both ends, so no sound starts or ends with a click
NOTE_FADE_MS = 4         # ramps at each note of an arpeggio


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


def blep(t, dt):
    """The polynomial step correction for an edge at t = 0 (t in cycles from
    the edge, dt the phase step of one sample)."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def pulse(phase, duty, dt):
    """A band-limited pulse wave of the given duty cycle, phase in cycles,
    dt cycles per sample; centred, so that it carries no DC whatever the duty."""
    p = phase % 1.0
    v = 1.0 if p < duty else -1.0
    v += blep(p, dt) - blep((p - duty) % 1.0, dt)
    return v - (2.0 * duty - 1.0)


def tone(ms, f0, f1=None, duty=0.5, decay=0.0, vibrato=0.0, phase=0.0, ramp_ms=0):
    """A pulse wave sweeping from f0 to f1 Hz (exponentially), with an
    optional exponential decay (per second), vibrato (Hz of wobble), start
    phase and ramps of ramp_ms at both ends."""
    f1 = f0 if f1 is None else f1
    n = samples(ms)
    ramp = samples(ramp_ms)
    out = []
    for i in range(n):
        t = i / n
        f = f0 * (f1 / f0) ** t
        if vibrato:
            f *= 1.0 + 0.03 * math.sin(2 * math.pi * vibrato * i / RATE)
        dt = f / RATE
        phase += dt
        v = pulse(phase, duty, dt) * math.exp(-decay * i / RATE)
        if ramp:
            v *= envelope(i, n, ramp)
        out.append(v)
    return out


def envelope(i, n, ramp):
    """A raised-cosine ramp of ramp samples at both ends of n samples."""
    k = min(i, n - 1 - i)
    return 1.0 if k >= ramp else 0.5 - 0.5 * math.cos(math.pi * k / ramp)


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
    """An arpeggio: one short pulse tone per frequency, the phase running on
    from note to note and each note on short ramps, so no edge falls between
    two notes."""
    out = []
    phase = 0.0
    for f in freqs:
        out += tone(ms_each, f, duty=duty, decay=decay, phase=phase, ramp_ms=NOTE_FADE_MS)
        phase += f * samples(ms_each) / RATE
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


# Loudness of each sound beside the others, in dB: the sounds of every
# rebound and brick a little softer, since they come many times a second;
# the paddle's explosion a little softer and the game-over tune a little
# louder, since the one starts with the other.
FREQUENT = -3.0
ABOVE = 3.0

SOUNDS_TABLE = [
    # n   name                   dB        samples
    (0,  "serve",               0.0,      lambda: notes([note("E5"), note("B5")], 45, duty=0.25, decay=4.0)),
    (1,  "wall or ceiling",     FREQUENT, lambda: tone(35, note("A5"), duty=0.5, decay=30.0)),
    (2,  "paddle",              FREQUENT, lambda: tone(55, note("A4"), note("G4"), duty=0.25, decay=20.0)),
    (3,  "brick 1",             FREQUENT, lambda: brick(1)),
    (4,  "brick 2",             FREQUENT, lambda: brick(2)),
    (5,  "brick 3",             FREQUENT, lambda: brick(3)),
    (6,  "brick 4",             FREQUENT, lambda: brick(4)),
    (7,  "brick 5",             FREQUENT, lambda: brick(5)),
    (8,  "brick 6",             FREQUENT, lambda: brick(6)),
    (9,  "brick 7",             FREQUENT, lambda: brick(7)),
    (10, "cracked 7",           FREQUENT, lambda: mix((1.0, noise(50, 7, decay=45.0)),
                                                      (0.5, tone(50, note("E7"), duty=0.5, decay=60.0)))),
    (11, "wall X",              FREQUENT, lambda: mix((0.6, tone(80, 220.0, duty=0.5, decay=25.0)),
                                                      (0.6, tone(80, 233.1, duty=0.5, decay=25.0)),
                                                      (0.3, noise(20, 11, decay=80.0, hold=2)))),
    (12, "capsule: life",       0.0,      lambda: notes([note(n) for n in ("C5", "E5", "G5", "C6")], 40)),
    (13, "capsule: points",     0.0,      lambda: notes([note(n) for n in ("E6", "G6") * 3], 25, duty=0.25)),
    (14, "capsule: brake",      0.0,      lambda: tone(150, note("C6"), note("C4"), duty=0.5, decay=5.0)),
    (15, "capsule: bomb",       0.0,      lambda: mix((0.7, tone(180, 180.0, 50.0, duty=0.5, decay=6.0)),
                                                      (0.7, rumble(180, 15, 2, 12, 8.0)))),
    (16, "capsule: missile",    0.0,      lambda: tone(120, note("C5"), note("C7"), duty=0.25, decay=4.0)),
    (17, "capsule: super ball", 0.0,      lambda: notes([note(n) for n in ("C6", "E6", "G6", "B6", "D7")], 30,
                                                        duty=0.125, decay=4.0)),
    (18, "missile launch",      0.0,      lambda: mix((0.6, tone(150, 300.0, 1800.0, duty=0.5, decay=8.0)),
                                                      (0.6, noise(150, 18, decay=12.0, hold=3)))),
    # The explosion falls fast and stays low in pitch, and the game-over
    # tune that starts with it sits an octave above its rumble.
    (19, "life lost",           -ABOVE,    lambda: mix((1.0, rumble(195, 19, 2, 40, 22.0)),
                                                      (0.5, tone(195, 160.0, 40.0, duty=0.5, decay=12.0)))),
    (20, "level cleared",       0.0,      lambda: notes([note(n) for n in ("G5", "C6", "E6", "G6")], 48,
                                                        duty=0.5, decay=3.0)),
    (21, "game over",           ABOVE,    lambda: notes([note(n) for n in ("G5", "D#5", "C5")], 65,
                                                        duty=0.5, decay=4.0)),
]


# ---------------------------------------------------------------- output

def biquad(s, b0, b1, b2, a1, a2):
    out, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for x in s:
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def k_weighted(s):
    """The K-weighting of loudness meters at this rate: a high shelf of
    +4 dB above some 1.7 kHz (the head's effect), then a high-pass at 38 Hz."""
    k = math.tan(math.pi * 1681.974450955533 / RATE)
    q = 0.7071752369554196
    vh = 10 ** (3.999843853973347 / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    s = biquad(s, (vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
               2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    k = math.tan(math.pi * 38.13547087602444 / RATE)
    q = 0.5003270373238773
    a0 = 1 + k / q + k * k
    return biquad(s, 1.0, -2.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)


def loudness(s):
    """Loudness in dB: the mean square of the K-weighted sound over its length."""
    w = k_weighted(s)
    return 10 * math.log10(sum(v * v for v in w) / len(w))


def shape(s):
    """Centred (its mean taken off) and faded in and out over FADE_MS."""
    mean = sum(s) / len(s)
    fade = samples(FADE_MS)
    n = len(s)
    return [(v - mean) * envelope(i, n, fade) for i, v in enumerate(s)]


def write(path, s):
    frames = b"".join(struct.pack("<h", int(round(v * 32767))) for v in s)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else SOUNDS
    os.makedirs(folder, exist_ok=True)
    shaped = [(n, name, db, shape(make())) for n, name, db, make in SOUNDS_TABLE]
    # The common loudness is the highest that every sound reaches, at its own
    # offset, with no peak above PEAK.
    target = min(20 * math.log10(PEAK / max(abs(v) for v in s)) + loudness(s) - db
                 for _, _, db, s in shaped)
    made = {}
    for n, name, db, s in shaped:
        gain = 10 ** ((target + db - loudness(s)) / 20)
        s = [v * gain for v in s]
        ms = 1000.0 * len(s) / RATE
        assert ms < LIMIT_MS, f"{name} lasts {ms:.0f} ms"
        write(os.path.join(folder, f"{n}.wav"), s)
        peak = 20 * math.log10(max(abs(v) for v in s))
        print(f"{n:2d}.wav  {ms:5.1f} ms  peak {peak:5.1f} dBFS  loudness {loudness(s):5.1f} dB  {name}")
        made[n] = s
    # The game over is asked 10 ms after the explosion: each of its notes,
    # weighed as the ear does, beside what the explosion plays meanwhile.
    start = samples(10)
    each = samples(65)
    tune, boom = k_weighted(made[21]), k_weighted(made[19])
    above = []
    for k in range(3):
        a, b = k * each, (k + 1) * each
        t = sum(v * v for v in tune[a:b])
        e = sum(v * v for v in boom[start + a:start + b]) or 1e-12
        above.append(f"{10 * math.log10(t / e):+.1f}")
    print("game over beside the explosion, note by note: " + " ".join(above) + " dB")


if __name__ == "__main__":
    main()
