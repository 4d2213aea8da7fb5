#!/usr/bin/env python3
"""Writes the blast sounds of explosions and barrels as 16-bit mono WAV files.

    tools/gen_blast_sounds.py [--content DIR]

Outputs (committed): content/sounds/explosion_big.wav, explosion_small.wav,
barrel_blast.wav. Each is filtered noise: a sharp crack, a low boom that
decays, and a rumble of debris; seeded, so the files only change with this script.
"""

import argparse
import math
import os
import random
import struct
import wave

RATE = 22050


def blast(seed, seconds, boom_hz, crack, decay, rumble):
    rng = random.Random(seed)
    n = int(RATE * seconds)
    out = []
    low = 0.0
    lower = 0.0
    for i in range(n):
        t = i / RATE
        white = rng.uniform(-1, 1)
        # Two one-pole low-passes: the first keeps the body of the blast, the second its boom.
        low += (white - low) * 0.18
        lower += (low - lower) * 0.05
        env = math.exp(-t * decay)
        attack = min(1.0, t / 0.004)
        boom = math.sin(2 * math.pi * boom_hz * t * (1 - 0.3 * t / seconds)) * math.exp(-t * decay * 1.6)
        s = attack * (crack * white * math.exp(-t * 40) + 0.9 * low * env + 2.2 * lower * env + 0.5 * boom)
        s += rumble * lower * math.exp(-t * decay * 0.5) * (0.6 + 0.4 * math.sin(2 * math.pi * 7 * t))
        out.append(max(-1.0, min(1.0, s)))
    peak = max(abs(s) for s in out) or 1.0
    fade = int(RATE * 0.05)
    for i in range(fade):
        out[n - 1 - i] *= i / fade
    return [int(32767 * 0.92 * s / peak) for s in out]


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--content", default=os.path.join(here, "..", "content"))
    args = ap.parse_args()
    sounds = os.path.join(args.content, "sounds")
    os.makedirs(sounds, exist_ok=True)
    write(os.path.join(sounds, "explosion_big.wav"), blast(11, 2.2, 46, 0.8, 2.2, 0.6))
    write(os.path.join(sounds, "explosion_small.wav"), blast(12, 1.4, 62, 0.9, 3.4, 0.3))
    write(os.path.join(sounds, "barrel_blast.wav"), blast(13, 1.6, 55, 1.0, 3.0, 0.45))


if __name__ == "__main__":
    main()
