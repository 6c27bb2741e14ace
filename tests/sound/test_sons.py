#!/usr/bin/env python3
"""The embedded sounds as the mixer needs them, and as tools/fait_sons.py
makes them again byte for byte.

    test_sons.py SOURCE-ROOT

Each sound: 16-bit mono at the common rate, shorter than 200 ms, no peak
above -9 dBFS (the mixer sums three or four), no DC (under 0.5 % of full
scale), and quiet at both ends (the first and last millisecond at least
30 dB under the sound's peak: no click at its start or end). The script,
run again into a folder of the test's own, must give the same files.
"""
import filecmp
import math
import os
import subprocess
import sys
import tempfile
import wave

root = sys.argv[1]
sounds = os.path.join(root, "resources", "sounds")
faults = []
rates = set()
for name in sorted(os.listdir(sounds), key=lambda f: int(f.split(".")[0])):
    with wave.open(os.path.join(sounds, name)) as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            faults.append(f"{name}: not 16-bit mono")
            continue
        rate = w.getframerate()
        rates.add(rate)
        v = [x / 32768 for x in memoryview(w.readframes(w.getnframes())).cast("h")]
    peak = max(abs(x) for x in v)
    dc = abs(sum(v) / len(v))
    edge = max(1, rate // 1000)
    ends = max(abs(x) for x in v[:edge] + v[-edge:])
    ms = 1000 * len(v) / rate
    print(f"{name}: {ms:.0f} ms, peak {20 * math.log10(peak):.1f} dBFS, DC {100 * dc:.3f} %, "
          f"ends {20 * math.log10(max(ends, 1e-6) / peak):.0f} dB under the peak")
    if ms >= 200:
        faults.append(f"{name}: lasts {ms:.0f} ms")
    if peak > 10 ** (-9 / 20) + 1e-4:
        faults.append(f"{name}: peak {20 * math.log10(peak):.1f} dBFS, above -9")
    if dc > 0.005:
        faults.append(f"{name}: DC offset {100 * dc:.2f} % of full scale")
    if ends > peak * 10 ** (-30 / 20):
        faults.append(f"{name}: loud at an end ({20 * math.log10(ends / peak):.0f} dB under the peak)")
if len(rates) != 1:
    faults.append(f"the sounds have several rates: {sorted(rates)}")

with tempfile.TemporaryDirectory() as d:
    subprocess.run([sys.executable, os.path.join(root, "tools", "fait_sons.py"), d], check=True,
                   stdout=subprocess.DEVNULL)
    made = sorted(os.listdir(d))
    if made != sorted(os.listdir(sounds)):
        faults.append("the script makes another set of files than resources/sounds holds")
    for f in made:
        if not filecmp.cmp(os.path.join(d, f), os.path.join(sounds, f), shallow=False):
            faults.append(f"{f}: the script makes another file than the one embedded")

for f in faults:
    print("FAIL: " + f)
sys.exit(1 if faults else 0)
