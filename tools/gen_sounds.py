#!/usr/bin/env python3
"""Writes every sound clip of the game to content/sounds/ as Ogg Vorbis.

    tools/gen_sounds.py [--content DIR] [--only NAME...]

Needs (for this generator only; the build and the tests use the committed
files): espeak-ng (the radio voice), sox (filters, synthesis, mixing) and
oggenc from vorbis-tools (encoding). On Debian:

    apt-get install espeak-ng sox vorbis-tools

Voice lines are the English words of contentgen/voice_lines.py, spoken by
espeak-ng and passed through a radio filter (band-pass, drive, compression,
static, squelch clicks). Effects and the two music loops are synthesised with
sox. Everything is mono at 22050 Hz, peaks at -3 dBFS, and is repeatable (sox -R,
fixed Ogg serial), so running it again gives the same files.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from contentgen.voice_lines import VOICE_LINES  # noqa: E402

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

def voice(tmp, out, words, pitch=38, speed=170):
    raw = os.path.join(tmp, "raw.wav")
    run(["espeak-ng", "-v", "en-us+m3", "-s", str(speed), "-p", str(pitch), "-a", "180", "-w", raw, words])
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

def gunshot(out, tmp, crack_hz, length, tail_lowpass, gain):
    crack = os.path.join(tmp, "crack.wav")
    synth(crack, "synth", 0.03, "sine", crack_hz, "gain", "-3")
    boom = os.path.join(tmp, "boom.wav")
    synth(boom, "synth", length, "brownnoise", "lowpass", tail_lowpass, "fade", "q", "0.002", length, length - 0.01,
          "gain", "4")
    snap = os.path.join(tmp, "snap.wav")
    synth(snap, "synth", length, "whitenoise", "highpass", "1500", "fade", "q", "0", length, length - 0.02,
          "gain", "-6")
    tmp_out = os.path.join(tmp, "shot_mix.wav")
    mix(tmp_out, [boom, snap])
    run(SOX + [tmp_out, out, "overdrive", "8", "reverb", "35", "50", "60", "trim", "0", length + 0.25,
               "fade", "0", length + 0.25, "0.2", "gain", "-n", gain])


def explosion(out, tmp, length, lowpass):
    body = os.path.join(tmp, "exp_body.wav")
    synth(body, "synth", length, "brownnoise", "lowpass", lowpass, "overdrive", "25",
          "fade", "q", "0.005", length, length * 0.8, "gain", "-n", "-1")
    thump = os.path.join(tmp, "exp_thump.wav")
    synth(thump, "synth", 0.5, "sine", "60-30", "fade", "0", "0.5", "0.4", "gain", "-4")
    mix(out, [body, thump])


def loop_noise(out, tmp, length, kind, lowpass, tremolo_hz, depth):
    synth(out, "synth", length, kind, "lowpass", lowpass, "tremolo", tremolo_hz, depth, "gain", "-n", "-3")


def effects(tmp, d):
    e = {}
    # One rifle per weapon number, from light to heavy; the launcher's rocket.
    shots = [(2400, 0.35, 1800, -1), (2100, 0.4, 1500, -1), (1800, 0.45, 1300, -1), (1500, 0.5, 1100, -1),
             (1200, 0.6, 900, -1), (1000, 0.7, 800, -1)]
    for i, (hz, length, lp, g) in enumerate(shots, 1):
        gunshot(e.setdefault("shot_%d" % i, os.path.join(tmp, "shot_%d.wav" % i)), tmp, hz, length, lp, g)
    rocket = os.path.join(tmp, "rocket_fire.wav")
    synth(rocket, "synth", 1.2, "brownnoise", "synth", 1.2, "pinknoise", "mix", "highpass", "200",
          "fade", "q", "0.02", "1.2", "0.8", "gain", "-n", "-2")
    e["rocket_fire"] = rocket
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
    for i, (length, lp) in enumerate([(1.6, 700), (2.2, 450)], 1):
        e["explosion_%d" % i] = os.path.join(tmp, "explosion_%d.wav" % i)
        explosion(e["explosion_%d" % i], tmp, length, lp)
    e["rotor_loop"] = os.path.join(tmp, "rotor_loop.wav")
    loop_noise(e["rotor_loop"], tmp, 2.0, "brownnoise", 500, 12, 90)
    e["engine_loop"] = os.path.join(tmp, "engine_loop.wav")
    synth(e["engine_loop"], "synth", 2.0, "sawtooth", 55, "synth", 2.0, "brownnoise", "mix", "lowpass", 400,
          "tremolo", 28, 40, "gain", "-n", "-4")
    e["drone_loop"] = os.path.join(tmp, "drone_loop.wav")
    synth(e["drone_loop"], "synth", 2.0, "sawtooth", 220, "synth", 2.0, "sawtooth", "mix", 223, "lowpass", 1800,
          "tremolo", 40, 30, "gain", "-n", "-8")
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
    jet = os.path.join(tmp, "jet.wav")
    synth(jet, "synth", 3.0, "pinknoise", "highpass", 300, "fade", "q", 1.2, 3.0, 1.5, "gain", "-n", "-3")
    booms = os.path.join(tmp, "booms.wav")
    boom = os.path.join(tmp, "boom_short.wav")
    explosion(boom, tmp, 0.9, 600)
    lead = os.path.join(tmp, "lead.wav")
    synth(lead, "trim", 0, 1.4)
    concat(booms, [lead, boom, boom])
    e["air_strike"] = os.path.join(tmp, "air_strike.wav")
    mix(e["air_strike"], [jet, booms])
    return e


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


def encode(wav, ogg, tmp):
    # Every clip peaks at -3 dBFS (mixing with -m halves its inputs; the codec
    # needs a little headroom above the peak); volumes are the cues' business.
    level = os.path.join(tmp, "level.wav")
    run(SOX + [wav, level, "gain", "-n", "-3"])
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
        for name, texts in VOICE_LINES.items():
            if wanted and name not in wanted:
                continue
            clips[name] = os.path.join(tmp, name + ".wav")
            voice(tmp, clips[name], texts[0])
        for name, wav in effects(tmp, out_dir).items():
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
            encode(wav, os.path.join(out_dir, name + ".ogg"), tmp)
            print("sounds/%s.ogg  %.2f s" % (name, seconds(wav)))


if __name__ == "__main__":
    main()
