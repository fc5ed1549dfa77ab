#!/usr/bin/env python3
"""Makes the game's sounds: short sine blips, sweeps, soft noise and a gentle looping tune
(22.05 kHz mono).
The WAV files are committed; run this again only to change them."""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.environ.get("SW_SOUNDS_OUT") or os.path.join(os.path.dirname(__file__), "..", "assets", "sounds")


def write(name, samples):
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 12000)) for s in samples))


def tone(freq, seconds, volume=1.0, decay=8.0):
    n = int(RATE * seconds)
    return [volume * math.sin(2 * math.pi * freq * i / RATE) * math.exp(-decay * i / n) for i in range(n)]


def sweep(f0, f1, seconds, volume=1.0, decay=6.0):
    n = int(RATE * seconds)
    out = []
    ph = 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        ph += 2 * math.pi * f / RATE
        out.append(volume * math.sin(ph) * math.exp(-decay * i / n))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


os.makedirs(OUT, exist_ok=True)
write("click", tone(880, 0.08, 0.8, 6))
write("tool_pick", [a + b for a, b in zip(tone(520, 0.18, 0.6, 5), tone(780, 0.18, 0.4, 7))])
music = []
for f in [523, 659, 784, 659, 587, 698, 880, 698, 523, 659, 784, 1047, 784, 659, 587, 523]:
    music += [0.5 * s for s in tone(f, 0.5, 0.5, 3)]
write("music_ward", music)

# Treatment sounds. The noise is seeded so that running this again gives the same files.
random.seed(7)
write("cap_pop", sweep(300, 900, 0.09, 0.9, 5))  # a short upward pop
# soft filtered noise, even in level so that it loops without a click
n = int(RATE * 0.6)
prev = 0.0
rub = []
for i in range(n):
    prev = 0.85 * prev + 0.15 * random.uniform(-1, 1)
    rub.append(0.9 * prev * (0.6 + 0.4 * math.sin(2 * math.pi * 5 * i / n)))
write("swab_rub", rub)
# a gentle downward "boop" with a little sparkle on top
write("shot_push", mix(sweep(660, 330, 0.35, 0.6, 3), [0.3 * s for s in tone(1320, 0.35, 1, 9)]))
twinkle = []  # three bright notes
for f in (1047, 1319, 1568):
    twinkle += tone(f, 0.09, 0.5, 4)
write("twinkle", twinkle)
# a cheerful "aah" that opens up: two voices with a slow wobble
n = int(RATE * 0.9)
aah = []
for i in range(n):
    t = i / RATE
    env = min(1, t * 8) * math.exp(-2.2 * t)
    f = 260 + 60 * (i / n) + 6 * math.sin(2 * math.pi * 5 * t)
    aah.append(env * (0.5 * math.sin(2 * math.pi * f * t) + 0.25 * math.sin(2 * math.pi * 2 * f * t)
                      + 0.12 * math.sin(2 * math.pi * 3 * f * t)))
write("mouth_aah", aah)

# The older check-up: the band's elastic "boing" as it is tied, and the blood bottle filling
# with small rising bubbles. Seeded of its own, so that the blocks above stay as they are.
rng = random.Random(19)
n = int(RATE * 0.32)
boing = []
ph = 0.0
for i in range(n):
    t = i / RATE
    f = 180 + 260 * (i / n) + 40 * math.sin(2 * math.pi * 14 * t)
    ph += 2 * math.pi * f / RATE
    boing.append(0.7 * math.sin(ph) * math.exp(-5 * i / n))
write("band_snap", boing)
fill = []
for k in range(7):
    f = 420 + 60 * k + rng.uniform(-25, 25)
    fill += sweep(f, f * 1.6, 0.07, 0.45, 4) + [0.0] * int(RATE * rng.uniform(0.03, 0.07))
write("bottle_fill", fill)
