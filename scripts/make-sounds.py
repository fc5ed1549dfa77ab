#!/usr/bin/env python3
"""Makes the game's sounds: short sine blips, sweeps, soft noise and a gentle looping tune
(22.05 kHz mono), each written as a WAV and then encoded to Ogg Vorbis, which the game ships.
Encoding needs oggenc (Debian: apt-get install vorbis-tools).
The OGG files are committed; run this again only to change them. With the same oggenc the
files come out byte for byte the same: each stream's serial number is taken from its name."""
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

RATE = 22050
# Quality 2 is plenty for these synthetic clips; the files are mostly Vorbis headers anyway.
QUALITY = "2"
OUT = os.environ.get("SW_SOUNDS_OUT") or os.path.join(os.path.dirname(__file__), "..", "assets", "sounds")
OGGENC = shutil.which("oggenc")
if not OGGENC:
    sys.exit("make-sounds: oggenc not found (Debian: apt-get install vorbis-tools)")
WORK = tempfile.mkdtemp(prefix="sw-sounds-")


def write(name, samples):
    wav = os.path.join(WORK, name + ".wav")
    with wave.open(wav, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 12000)) for s in samples))
    subprocess.run([OGGENC, "--quiet", "-q", QUALITY, "--serial", str(zlib.crc32(name.encode()) & 0x7FFFFFFF),
                    "-o", os.path.join(OUT, name + ".ogg"), wav], check=True)
    os.remove(wav)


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

# Eye care (EyeCare): the ice bag's crunch, the eye drops' plip and the magnifier's shimmer.
# Each loops while its tool works, so each starts and ends near silence.
random.seed(14)
n = int(RATE * 0.5)
prev = 0.0
crunch = []
for i in range(n):
    prev = 0.6 * prev + 0.4 * random.uniform(-1, 1)
    grain = 1.0 if (i // int(RATE * 0.045)) % 2 == 0 else 0.35  # little bursts, like ice
    crunch.append(0.7 * prev * grain * math.sin(math.pi * i / n))
write("ice_crunch", crunch)
plip = sweep(1200, 500, 0.12, 0.7, 7) + [0.0] * int(RATE * 0.23)  # a drop, then a rest
write("drop_plip", plip)
n = int(RATE * 0.8)
write("lens_shimmer", [0.35 * math.sin(math.pi * i / n) * (math.sin(2 * math.pi * 1568 * i / RATE)
                       + 0.5 * math.sin(2 * math.pi * 2093 * i / RATE)) * (0.6 + 0.4 * math.sin(2 * math.pi * 6 * i / RATE))
                       for i in range(n)])

# The foot cleaning (FootCleaningScene): spray, pebbles, laser, ointment and ice.
random.seed(16)
n = int(RATE * 0.8)
prev = 0.0
hiss = []  # airy spray: bright noise, level even so that it loops
for i in range(n):
    prev = 0.4 * prev + 0.6 * random.uniform(-1, 1)
    hiss.append(0.45 * prev * (0.8 + 0.2 * math.sin(2 * math.pi * 4 * i / n)))
write("spray_hiss", hiss)
write("pebble_clink", tone(1568, 0.07, 0.5, 6) + tone(1175, 0.12, 0.45, 6))  # two small stones
# a tool let go where it does nothing: a soft falling "uh-oh", never a buzz
write("not_there", tone(392, 0.12, 0.35, 5) + tone(294, 0.2, 0.3, 6))
n = int(RATE * 1.0)
write("laser_hum", [(0.8 + 0.2 * math.sin(2 * math.pi * 4 * i / n)) * (0.35 * math.sin(2 * math.pi * 330 * i / RATE)
                    + 0.15 * math.sin(2 * math.pi * 660 * i / RATE)) for i in range(n)])  # a warm hum, even at the loop
write("tube_squish", mix(sweep(420, 180, 0.4, 0.6, 2), sweep(210, 90, 0.4, 0.4, 2)))  # a soft squeeze
n = int(RATE * 0.6)
prev = 0.0
ice = []  # cool rubbing with a faint tinkle on top
for i in range(n):
    prev = 0.8 * prev + 0.2 * random.uniform(-1, 1)
    ice.append(0.7 * prev + 0.12 * math.sin(2 * math.pi * 2093 * i / RATE) * (0.5 + 0.5 * math.sin(2 * math.pi * 3 * i / n)))
write("ice_rub", ice)

# The bone surgeries (FootSurgery, HipCleaning): a bone piece settling back into place, a soft
# wooden "clock-clock" that rises, and the little drill's buzz.
random.seed(12)
settle = []
for f in (330, 392, 494):
    settle += mix(tone(f, 0.16, 0.55, 8), [0.25 * random.uniform(-1, 1) * math.exp(-30 * i / RATE) for i in range(int(RATE * 0.05))])
write("bone_settle", settle + tone(659, 0.3, 0.5, 4))
n = int(RATE * 0.5)
write("drill_buzz", [0.35 * math.sin(2 * math.pi * 180 * i / RATE) * (0.7 + 0.3 * math.sin(2 * math.pi * 24 * i / RATE))
                     * min(1, 10 * i / n, 10 * (n - i) / n) for i in range(n)])
# Blood test and blood report. Seeded on its own, so blocks added before it change nothing here.
random.seed(24)
# the dropper draws blood: a soft rising slurp with a bubble on top
n = int(RATE * 0.55)
prev = 0.0
slurp = []
for i in range(n):
    prev = 0.9 * prev + 0.1 * random.uniform(-1, 1)
    slurp.append(0.7 * prev * math.sin(math.pi * i / n))
write("blood_draw", mix(slurp, sweep(220, 560, 0.55, 0.45, 2.5)))

# one drop on the glass plate: a round "plink"
write("blood_drip", mix(sweep(1400, 700, 0.16, 0.7, 7), [0.35 * s for s in tone(2100, 0.12, 1, 10)]))

# the microscope focuses: a short whirr, then a bright chime
whirr = []
n = int(RATE * 0.4)
for i in range(n):
    t = i / RATE
    whirr.append(0.35 * math.sin(2 * math.pi * (180 + 120 * i / n) * t) * (0.6 + 0.4 * math.sin(2 * math.pi * 30 * t)))
write("microscope_focus", whirr + tone(1175, 0.12, 0.5, 4) + tone(1568, 0.25, 0.5, 5))

# the report is ready: two warm bells
write("report_ready", tone(784, 0.22, 0.55, 5) + mix(tone(1047, 0.45, 0.55, 4), tone(1319, 0.45, 0.25, 5)))

# The nurse room's check-up (CheckUpScene): the devices' sounds, seeded on their own so that
# the blocks above do not change them.
random.seed(22)
# the thermometer and the oxygen clip: two short friendly beeps
write("checkup_beep", tone(1175, 0.12, 0.6, 4) + [0.0] * int(RATE * 0.06) + tone(1175, 0.12, 0.6, 4))

# the stethoscope: a soft "lub-dub" twice, low and round
beat = []
for _ in range(2):
    beat += tone(70, 0.12, 1.0, 5) + [0.0] * int(RATE * 0.08) + tone(60, 0.14, 0.8, 6) + [0.0] * int(RATE * 0.36)
write("checkup_heartbeat", beat)

# the blood-pressure pump: three puffs of soft noise that rise a little
pump = []
for k in range(3):
    n = int(RATE * 0.22)
    prev = 0.0
    for i in range(n):
        prev = 0.7 * prev + 0.3 * random.uniform(-1, 1)
        env = math.sin(math.pi * i / n)
        pump.append((0.5 + 0.15 * k) * prev * env)
    pump += [0.0] * int(RATE * 0.12)
write("checkup_pump", pump)

# the X-ray machine: a warm hum that swells and settles, with a quiet shimmer
n = int(RATE * 1.6)
hum = []
for i in range(n):
    t = i / RATE
    env = math.sin(math.pi * i / n)
    hum.append(env * (0.35 * math.sin(2 * math.pi * 110 * t) + 0.2 * math.sin(2 * math.pi * 220 * t)
                      + 0.06 * math.sin(2 * math.pi * 880 * t) * (0.5 + 0.5 * math.sin(2 * math.pi * 3 * t))))
write("checkup_xray_hum", hum)

# Bee sting scene: the spray's hiss and the cream tube's squeeze. Seeded on its own so that
# the sounds above stay as they are.
random.seed(10)
n = int(RATE * 0.7)
prev = 0.0
hiss = []
for i in range(n):
    prev = 0.4 * prev + 0.6 * random.uniform(-1, 1)  # bright noise: a fine mist
    hiss.append(0.55 * prev * min(1, i / (0.05 * RATE)) * math.exp(-2.5 * i / n))
write("bee_spray", hiss)

# a soft low "blup" that slides up, as cream comes out of a tube
write("cream_squeeze", mix(sweep(180, 360, 0.3, 0.7, 3), [0.25 * s for s in sweep(360, 720, 0.3, 1, 5)]))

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

os.rmdir(WORK)
