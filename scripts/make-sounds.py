#!/usr/bin/env python3
"""Makes the game's first sounds: short sine blips and a gentle looping tune (22.05 kHz mono).
The WAV files are committed; run this again only to change them."""
import math
import os
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "sounds")


def write(name, samples):
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 12000)) for s in samples))


def tone(freq, seconds, volume=1.0, decay=8.0):
    n = int(RATE * seconds)
    return [volume * math.sin(2 * math.pi * freq * i / RATE) * math.exp(-decay * i / n) for i in range(n)]


os.makedirs(OUT, exist_ok=True)
write("click", tone(880, 0.08, 0.8, 6))
write("tool_pick", [a + b for a, b in zip(tone(520, 0.18, 0.6, 5), tone(780, 0.18, 0.4, 7))])
music = []
for f in [523, 659, 784, 659, 587, 698, 880, 698, 523, 659, 784, 1047, 784, 659, 587, 523]:
    music += [0.5 * s for s in tone(f, 0.5, 0.5, 3)]
write("music_ward", music)
