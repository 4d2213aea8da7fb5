#!/usr/bin/env python3
"""Writes every sound clip of the game to content/sounds/ as Ogg Vorbis.

    tools/gen_sounds.py [--content DIR] [--only NAME...]

Needs (for this generator only; the build and the tests use the committed
files): espeak-ng (the radio voice), sox (filters, synthesis, mixing), oggenc
from vorbis-tools (encoding) and numpy (the synthesised effects). On Debian:

    apt-get install espeak-ng sox vorbis-tools python3-numpy

and run it with the system Python (/usr/bin/python3) that sees python3-numpy.

Voice lines are the English words of contentgen/voice_lines.py, spoken by
espeak-ng in a rotation of readings (voice, pitch, pace) and passed through a
radio filter (band-pass, drive, compression, static, squelch clicks). Gunfire,
echo tails, impacts, blasts, vehicle loops, ambience and hit ticks are
synthesised in soundsynth.py, in layers, and keep the levels set there; the
small interface sounds and the two music loops come from sox and peak at
-3 dBFS. Everything is mono at 22050 Hz and repeatable (seeded noise, sox -R,
fixed Ogg serial), so running it again gives the same files.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from contentgen.voice_lines import VOICE_LINES  # noqa: E402
import soundsynth  # noqa: E402

RATE = "22050"
SOX = ["sox", "-R", "-q"]


def run(args):
    subprocess.run([str(a) for a in args], check=True)


def synth(out, *effects):
    """One sox synth call: `effects` are sox arguments after the output file."""
    run(SOX + ["-n", "-r", RATE, "-c", "1", "-b", "16", out] + [str(e) for e in effects])


def concat(out, parts):
    run(SOX + parts + [out])


def mix(out, parts):
    run(SOX + ["-m"] + parts + [out])


def seconds(path):
    return float(subprocess.run(["soxi", "-D", path], check=True, capture_output=True, text=True).stdout)


# ---- voice --------------------------------------------------------------------------------------

# Readings: (espeak-ng voice, pitch, words a minute). Lines take them in turn, so
# the lines of one set (the three "enemy down" calls, the wave calls) come from
# different voices at different pitches and paces, as several men on one radio.
READINGS = [("en-us+m3", 38, 170), ("en-gb+m1", 30, 160), ("en-us+m7", 44, 182), ("en-gb-scotland+m2", 34, 165),
            ("en-us+m5", 48, 176), ("en-gb+m4", 40, 155), ("en-us+m6", 28, 168)]


def voice(tmp, out, words, reading):
    variant, pitch, speed = reading
    raw = os.path.join(tmp, "raw.wav")
    run(["espeak-ng", "-v", variant, "-s", str(speed), "-p", str(pitch), "-a", "180", "-w", raw, words])
    band = os.path.join(tmp, "band.wav")
    run(SOX + [raw, "-r", RATE, "-c", "1", "-b", "16", band, "gain", "-8", "highpass", "380", "lowpass", "3000",
               "overdrive", "12", "8", "compand", "0.005,0.12", "6:-60,-40,-20,-8,0,-4", "-6", "-60", "0.05",
               "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse",
               "pad", "0.08", "0.1", "gain", "-n", "-2"])
    length = seconds(band)
    static = os.path.join(tmp, "static.wav")
    synth(static, "synth", length, "pinknoise", "highpass", "500", "lowpass", "4000", "gain", "-34")
    squelch = os.path.join(tmp, "squelch.wav")
    synth(squelch, "synth", 0.05, "whitenoise", "highpass", "1200", "fade", "0", "0.05", "0.04", "gain", "-18")
    body = os.path.join(tmp, "body.wav")
    mix(body, [band, static])
    concat(out, [squelch, body, squelch])


# ---- effects ------------------------------------------------------------------------------------

def write_wav(path, samples):
    data = np.clip(samples, -1.0, 1.0)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(soundsynth.RATE)
        w.writeframes((data * 32767).astype("<i2").tobytes())


def effects(tmp):
    """Every effect clip by name, and the names whose level the synthesis set."""
    e = {}
    for name, samples in soundsynth.effect_clips().items():
        e[name] = os.path.join(tmp, name + ".wav")
        write_wav(e[name], samples)
    synthesised = set(e)
    bolt = os.path.join(tmp, "bolt.wav")
    p1, p2 = os.path.join(tmp, "b1.wav"), os.path.join(tmp, "b2.wav")
    synth(p1, "synth", 0.06, "square", 900, "highpass", 600, "fade", "0", "0.06", "0.05", "gain", "-12")
    synth(p2, "synth", 0.09, "whitenoise", "bandpass", 2500, 800, "fade", "0", "0.09", "0.07", "pad", "0.12", "0",
          "gain", "-8")
    concat(bolt, [p1, p2, p1])
    e["bolt"] = bolt
    reload_ = os.path.join(tmp, "reload.wav")
    r1 = os.path.join(tmp, "r1.wav")
    synth(r1, "synth", 0.12, "whitenoise", "bandpass", 1800, 600, "fade", "0", "0.12", "0.1", "pad", "0", "0.25",
          "gain", "-9")
    concat(reload_, [p1, r1, p2, p1])
    e["reload"] = reload_
    caw = os.path.join(tmp, "caw.wav")
    synth(caw, "synth", 0.28, "sawtooth", "900-650", "bandpass", 1200, 700, "overdrive", 10,
          "fade", "0.01", "0.28", "0.1", "gain", "-n", "-4")
    gap = os.path.join(tmp, "gap.wav")
    synth(gap, "trim", 0, 0.12)
    e["bird"] = os.path.join(tmp, "bird.wav")
    concat(e["bird"], [caw, gap, caw])
    e["click"] = os.path.join(tmp, "click.wav")
    synth(e["click"], "synth", 0.04, "sine", 1800, "fade", "0", "0.04", "0.035", "gain", "-4")
    e["button_press"] = os.path.join(tmp, "button_press.wav")
    synth(e["button_press"], "synth", 0.08, "sine", "1200-700", "fade", "0", "0.08", "0.06", "gain", "-5")
    notes = []
    for i, hz in enumerate([523.25, 659.25, 783.99, 1046.5]):
        n = os.path.join(tmp, "gs%d.wav" % i)
        synth(n, "synth", 0.16 if i < 3 else 0.5, "triangle", hz, "lowpass", 3000,
              "fade", "0", 0.16 if i < 3 else 0.5, 0.1 if i < 3 else 0.4, "gain", "-14")
        notes.append(n)
    e["game_start"] = os.path.join(tmp, "game_start.wav")
    concat(e["game_start"], notes)
    # The air strike: a jet's pass, then two bombs.
    jet = os.path.join(tmp, "jet.wav")
    synth(jet, "synth", 4.2, "pinknoise", "highpass", 300, "fade", "q", 1.2, 4.2, 2.6, "gain", "-n", "-6")
    booms = os.path.join(tmp, "booms.wav")
    write_wav(booms, soundsynth.add(4.2, (soundsynth.blast(16, 1.6, 40, 2.4, 0.7, 6), 1.4, 0.9),
                                    (soundsynth.blast(17, 1.6, 38, 2.4, 0.7, 6), 1.9, 0.9)))
    e["air_strike"] = os.path.join(tmp, "air_strike.wav")
    mix(e["air_strike"], [jet, booms])
    return e, synthesised


# ---- music --------------------------------------------------------------------------------------

NOTE = {"A2": 110.0, "C3": 130.81, "D3": 146.83, "E3": 164.81, "F3": 174.61, "G3": 196.0, "A3": 220.0,
        "C4": 261.63, "D4": 293.66, "E4": 329.63, "G4": 392.0, "A4": 440.0}


def music(tmp, out, chords, beat, drum_every, bass_wave, pad_gain):
    """A loop of chords (a bar each, four beats), bass on every beat and a soft drum."""
    bars = []
    for bar, chord in enumerate(chords):
        pad = os.path.join(tmp, "pad%d.wav" % bar)
        args = ["synth", beat * 4]
        for i, n in enumerate(chord):
            args += (["sine", NOTE[n]] if i == 0 else ["synth", beat * 4, "sine", "mix", NOTE[n]])
        synth(pad, *args, "tremolo", 3, 20, "fade", "0.05", beat * 4, "0.05", "gain", pad_gain)
        beats = []
        for b in range(4):
            note = os.path.join(tmp, "bass%d_%d.wav" % (bar, b))
            root = NOTE[chord[0]] / 2
            synth(note, "synth", beat, bass_wave, root, "lowpass", 500, "fade", "0", beat, beat * 0.6, "gain", "-14")
            beats.append(note)
        bass = os.path.join(tmp, "bassbar%d.wav" % bar)
        concat(bass, beats)
        hits = []
        for b in range(4):
            hit = os.path.join(tmp, "drum%d_%d.wav" % (bar, b))
            if b % drum_every == 0:
                synth(hit, "synth", beat, "sine", "90-40", "fade", "0", beat, beat * 0.8, "gain", "-6")
            else:
                synth(hit, "synth", beat, "whitenoise", "highpass", 6000, "fade", "0", 0.05, 0.04, "pad", "0",
                      beat - 0.05, "gain", "-24")
            hits.append(hit)
        drums = os.path.join(tmp, "drumbar%d.wav" % bar)
        concat(drums, hits)
        mixed = os.path.join(tmp, "bar%d.wav" % bar)
        mix(mixed, [pad, bass, drums])
        bars.append(mixed)
    whole = os.path.join(tmp, "music.wav")
    concat(whole, bars)
    run(SOX + [whole, out, "gain", "-n", "-3"])


# The hit ticks stay 16-bit WAV: a few kilobytes each, and a codec would smear
# the attack that makes them read as a hit.
UNCOMPRESSED = {"hit_body", "hit_head", "hit_kill"}


def encode(wav, ogg, tmp, keep_level):
    # Voice, music and the sox effects peak at -3 dBFS (mixing with -m halves its
    # inputs; the codec needs a little headroom above the peak). The synthesised
    # effects keep the level their recipe set: a blast is louder than a shot,
    # an echo tail quieter than the report it follows.
    level = os.path.join(tmp, "level.wav")
    run(SOX + [wav, level] + ([] if keep_level else ["gain", "-n", "-3"]))
    run(["oggenc", "-Q", "-q", "0", "--resample", RATE, "--serial", "7", "-o", ogg, level])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--content", default=os.path.join(here, "..", "content"))
    ap.add_argument("--only", nargs="*", help="clip names to make (default: all)")
    args = ap.parse_args()
    for tool in ("espeak-ng", "sox", "soxi", "oggenc"):
        if not shutil.which(tool):
            sys.exit("gen_sounds: %s is missing (apt-get install espeak-ng sox vorbis-tools)" % tool)
    out_dir = os.path.join(args.content, "sounds")
    os.makedirs(out_dir, exist_ok=True)
    wanted = set(args.only or [])
    with tempfile.TemporaryDirectory() as tmp:
        clips = {}
        for i, (name, texts) in enumerate(VOICE_LINES.items()):
            if wanted and name not in wanted:
                continue
            clips[name] = os.path.join(tmp, name + ".wav")
            voice(tmp, clips[name], texts["en"], READINGS[i % len(READINGS)])
        made, synthesised = effects(tmp)
        for name, wav in made.items():
            if not wanted or name in wanted:
                clips[name] = wav
        if not wanted or "music_calm" in wanted:
            clips["music_calm"] = os.path.join(tmp, "music_calm.wav")
            music(tmp, clips["music_calm"], [["A3", "C4", "E4"], ["F3", "A3", "C4"], ["C3", "E3", "G3"],
                                             ["G3", "D4", "G4"]] * 2, 0.5, 4, "sine", "-20")
        if not wanted or "music_combat" in wanted:
            clips["music_combat"] = os.path.join(tmp, "music_combat.wav")
            music(tmp, clips["music_combat"], [["A2", "E3", "A3"], ["A2", "E3", "A3"], ["F3", "C4", "F3"],
                                               ["G3", "D4", "G4"]] * 2, 0.375, 2, "sawtooth", "-22")
        for name, wav in sorted(clips.items()):
            if name in UNCOMPRESSED:
                shutil.copyfile(wav, os.path.join(out_dir, name + ".wav"))
                print("sounds/%s.wav  %.2f s" % (name, seconds(wav)))
                continue
            encode(wav, os.path.join(out_dir, name + ".ogg"), tmp, name in synthesised)
            print("sounds/%s.ogg  %.2f s" % (name, seconds(wav)))


if __name__ == "__main__":
    main()
