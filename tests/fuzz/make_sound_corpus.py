#!/usr/bin/env python3
"""Writes tests/fuzz/sound_corpus/: two small Ogg clips as they shipped in commit
c67b3a9 (bolt.ogg is also the clip of the decoder crash the audio tests replay),
and a short 16-bit mono WAVE written here, the seeds of fuzz_sound."""
import struct
import subprocess
from pathlib import Path

root = Path(__file__).resolve().parents[2]
out = root / "tests" / "fuzz" / "sound_corpus"
out.mkdir(exist_ok=True)
for name in ("click.ogg", "bolt.ogg"):
    clip = subprocess.run(["git", "-C", str(root), "show", "c67b3a9:content/sounds/" + name],
                          check=True, capture_output=True).stdout
    (out / name).write_bytes(clip)

samples = [int(12000 * ((i % 16) / 8 - 1)) for i in range(64)]
data = struct.pack("<%dh" % len(samples), *samples)
fmt = struct.pack("<HHIIHH", 1, 1, 8000, 16000, 2, 16)
body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
(out / "saw.wav").write_bytes(b"RIFF" + struct.pack("<I", len(body)) + body)
