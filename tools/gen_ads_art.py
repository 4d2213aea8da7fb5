#!/usr/bin/env python3
"""Writes the house interstitial's own picture, shown before any catalogue
picture has arrived: content/textures/house_interstitial.png (a dusk gradient
with a scope reticle), drawn pixel by pixel so it needs nothing but Python.

    tools/gen_ads_art.py [--content DIR]
"""

import argparse
import math
import os
import struct
import zlib

W, H = 640, 360


def pixel(x, y):
    t = y / (H - 1)
    r, g, b = 0.10 + 0.55 * t, 0.08 + 0.25 * t, 0.16 + 0.05 * t  # night sky to a dusk horizon
    if y > H * 0.78:  # ridge line
        ridge = H * 0.78 + 14 * math.sin(x / 37.0) + 9 * math.sin(x / 13.0)
        if y > ridge:
            r, g, b = 0.05, 0.05, 0.06
    cx, cy = W * 0.62, H * 0.48
    d = math.hypot(x - cx, y - cy)
    if abs(d - 110) < 2.5 or abs(d - 60) < 1.2:
        r, g, b = 0.95, 0.72, 0.2
    if (abs(x - cx) < 1.5 and 20 < abs(y - cy) < 140) or (abs(y - cy) < 1.5 and 20 < abs(x - cx) < 140):
        r, g, b = 0.95, 0.72, 0.2
    return bytes(int(max(0.0, min(1.0, c)) * 255 + 0.5) for c in (r, g, b))


def png(width, height, rows):
    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--content", default=os.path.join(here, "..", "content"))
    args = ap.parse_args()
    rows = [b"".join(pixel(x, y) for x in range(W)) for y in range(H)]
    out = os.path.join(args.content, "textures", "house_interstitial.png")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "wb") as f:
        f.write(png(W, H, rows))


if __name__ == "__main__":
    main()
