"""Synthesised effect clips: gunfire, impacts, blasts, vehicle loops, ambience.

Every recipe is a function of a fixed seed, so a run gives the same samples.
Signals are float arrays at RATE; gen_sounds.py writes them out and encodes
them. numpy does the filtering (one-pole and biquad filters, delays), so the
recipes read as layers: a shot is its crack, its body, its low end and its
mechanical clatter, and the terrain's echo is a separate clip that the level
plays after it.
"""

import math

import numpy as np

RATE = 22050


def seconds(n):
    return np.arange(int(RATE * n)) / RATE


def noise(rng, length):
    return rng.uniform(-1.0, 1.0, int(RATE * length))


def onepole_lp(x, hz):
    """One-pole low-pass; hz may be a number or an array (a sweeping filter)."""
    hz = np.broadcast_to(np.asarray(hz, dtype=float), x.shape)
    a = 1.0 - np.exp(-2 * math.pi * hz / RATE)
    out = np.empty_like(x)
    y = 0.0
    for i, (v, k) in enumerate(zip(x, a)):
        y += (v - y) * k
        out[i] = y
    return out


def biquad(x, kind, hz, q=0.707):
    """RBJ cookbook biquad: kind 'lp', 'hp' or 'bp' (constant peak gain)."""
    w = 2 * math.pi * hz / RATE
    alpha = math.sin(w) / (2 * q)
    c = math.cos(w)
    if kind == "lp":
        b = [(1 - c) / 2, 1 - c, (1 - c) / 2]
    elif kind == "hp":
        b = [(1 + c) / 2, -(1 + c), (1 + c) / 2]
    else:
        b = [alpha, 0.0, -alpha]
    a = [1 + alpha, -2 * c, 1 - alpha]
    b = [v / a[0] for v in b]
    a1, a2 = a[1] / a[0], a[2] / a[0]
    out = np.empty_like(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        y = b[0] * v + b[1] * x1 + b[2] * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def band(x, lo, hi):
    return biquad(biquad(x, "hp", lo), "lp", hi)


def env_exp(length, decay, attack=0.001):
    t = seconds(length)
    return np.minimum(1.0, t / max(attack, 1e-6)) * np.exp(-t * decay)


def fit(x, length):
    n = int(RATE * length)
    return np.pad(x, (0, max(0, n - len(x))))[:n]


def add(length, *layers):
    """Sum of (signal, start seconds, gain) layers into one clip of `length` seconds."""
    out = np.zeros(int(RATE * length))
    for sig, start, gain in layers:
        i = int(RATE * start)
        n = min(len(sig), len(out) - i)
        if n > 0:
            out[i:i + n] += gain * sig[:n]
    return out


def sweep_sine(length, f0, f1, curve=4.0):
    t = seconds(length)
    f = f1 + (f0 - f1) * np.exp(-t * curve)
    return np.sin(2 * math.pi * np.cumsum(f) / RATE)


def soft_clip(x, drive):
    return np.tanh(x * drive) / math.tanh(drive)


def normalise(x, peak_db):
    peak = np.max(np.abs(x)) or 1.0
    return x / peak * 10 ** (peak_db / 20)


def fade_out(x, length):
    n = min(len(x), int(RATE * length))
    x = x.copy()
    x[len(x) - n:] *= np.linspace(1, 0, n) ** 2
    return x


def make_loop(x, overlap):
    """A seamless loop: the last `overlap` seconds cross-fade into the start."""
    n = int(RATE * overlap)
    body = x[:-n].copy()
    ramp = np.linspace(0, 1, n)
    body[:n] = body[:n] * ramp + x[-n:] * (1 - ramp)
    return body


# ---- gunfire ------------------------------------------------------------------------------------

# The five rifles, light to heavy, and what sets each apart: the crack's
# brightness, the body's band and length, the low end's pitch and weight, the
# action's clatter (semi-automatics cycle a bolt carrier; bolt actions do not).
RIFLES = {
    "shot_1": dict(seed=101, crack_hz=3800, body=(700, 3200), body_decay=38, low=(110, 48), low_gain=0.8,
                   drive=2.5, clatter=False),
    "shot_2": dict(seed=102, crack_hz=5200, body=(900, 4200), body_decay=55, low=(140, 62), low_gain=0.55,
                   drive=3.0, clatter=True),
    "shot_3": dict(seed=103, crack_hz=3200, body=(500, 2600), body_decay=30, low=(95, 42), low_gain=1.0,
                   drive=3.2, clatter=False),
    "shot_4": dict(seed=104, crack_hz=6000, body=(1100, 5000), body_decay=65, low=(160, 70), low_gain=0.45,
                   drive=2.2, clatter=True),
    "shot_5": dict(seed=105, crack_hz=2600, body=(380, 2000), body_decay=22, low=(80, 34), low_gain=1.25,
                   drive=4.0, clatter=False),
    # The kill-cam's impact: the heaviest report, with a longer low end.
    "shot_6": dict(seed=106, crack_hz=2400, body=(300, 1800), body_decay=18, low=(70, 30), low_gain=1.4,
                   drive=4.5, clatter=False),
}


def rifle_shot(p, length=0.9):
    rng = np.random.default_rng(p["seed"])
    # Crack: the bullet's shock wave, a few milliseconds of bright noise.
    crack = biquad(noise(rng, 0.012), "hp", p["crack_hz"]) * env_exp(0.012, 380, 0.0002)
    # Body: the muzzle blast, band-passed noise that dies in tens of milliseconds.
    body = band(noise(rng, length), *p["body"]) * env_exp(length, p["body_decay"], 0.0008)
    # Low end: the pressure thump, a falling sine under low-passed noise, ringing out to silence.
    lo0, lo1 = p["low"]
    low = (sweep_sine(length, lo0, lo1, 9) * 0.8 + onepole_lp(noise(rng, length), 180) * 3.0) * \
        env_exp(length, 11, 0.002)
    # Near reflections off the ground at the post: short and dull.
    slap = onepole_lp(noise(rng, length), 1400) * env_exp(length, 14, 0.01)
    layers = [(crack, 0, 1.0), (body, 0.0005, 0.9), (low, 0.001, p["low_gain"]), (slap, 0.02, 0.18)]
    if p["clatter"]:
        click = biquad(noise(rng, 0.02), "bp", 3000, 4) * env_exp(0.02, 250, 0.0005)
        layers += [(click, 0.07, 0.35), (click, 0.11, 0.25)]
    x = add(length, *layers)
    # Drive only the first instant: it thickens the report without smearing the tail.
    t = seconds(length)
    drive = 1.0 + (p["drive"] - 1.0) * np.exp(-t * 30)
    x = np.tanh(x * 1.4 * drive) / np.tanh(1.4 * drive)
    return normalise(fade_out(x, 0.2), -2.5)


def launcher_fire():
    rng = np.random.default_rng(107)
    # A hollow pop from the tube, then the motor's roar falling away.
    pop = band(noise(rng, 0.2), 150, 1500) * env_exp(0.2, 25, 0.001)
    thump = sweep_sine(0.4, 90, 40, 8) * env_exp(0.4, 10)
    t = seconds(1.6)
    roar = band(noise(rng, 1.6), 300, 3500) * np.minimum(1, t / 0.06) * np.exp(-t * 1.8)
    hiss = biquad(noise(rng, 1.6), "hp", 4000) * np.minimum(1, t / 0.03) * np.exp(-t * 2.6)
    x = add(1.6, (pop, 0, 1.0), (thump, 0, 0.9), (roar, 0.03, 0.6), (hiss, 0.03, 0.25))
    return normalise(fade_out(soft_clip(x, 2.0), 0.4), -1.0)


# Echo tails: what the land around the post gives back after a report.
# reflections: (delay s, gain, low-pass Hz); diffuse: (length s, decay, low-pass Hz, gain).
ECHOES = {
    # Slopes on both sides: slap-backs rolling down the valley, a long tail.
    "echo_valley": dict(seed=201, reflections=[(0.22, 0.5, 1800), (0.48, 0.36, 1300), (0.81, 0.26, 900),
                                               (1.25, 0.16, 700)], diffuse=(2.6, 1.6, 900, 0.22)),
    # Open ground: one far reply off the dunes, dry and short.
    "echo_desert": dict(seed=202, reflections=[(0.62, 0.22, 900)], diffuse=(1.2, 3.2, 700, 0.12)),
    # Snow soaks up the highs: a muffled, short tail, no slap-back.
    "echo_snow": dict(seed=203, reflections=[(0.35, 0.12, 500)], diffuse=(0.9, 4.5, 450, 0.14)),
    # Walls, containers and water: a dense flutter of near reflections and a ringing tail.
    "echo_harbour": dict(seed=204, reflections=[(0.045, 0.42, 3000), (0.09, 0.34, 2600), (0.14, 0.28, 2200),
                                                (0.2, 0.22, 2000), (0.38, 0.2, 1500)],
                         diffuse=(1.7, 2.2, 1600, 0.2), ring=420),
}


def echo_tail(p):
    rng = np.random.default_rng(p["seed"])
    length, decay, lp, gain = p["diffuse"]
    burst = band(noise(rng, 0.08), 200, 2500) * env_exp(0.08, 45, 0.001)
    layers = []
    for delay, g, hz in p["reflections"]:
        layers.append((onepole_lp(np.pad(burst, (0, int(RATE * 0.1))), hz), delay, g))
    t = seconds(length)
    diffuse = onepole_lp(noise(rng, length), lp) * np.minimum(1, t / 0.15) * np.exp(-t * decay)
    layers.append((diffuse, 0.05, gain * 6))
    if "ring" in p:
        layers.append((np.sin(2 * math.pi * p["ring"] * t) * np.exp(-t * 6) * 0.05, 0.05, 1.0))
    x = add(length + 0.1, *layers)
    # The tail is quieter than the shot it follows; its level is set here, not by the player.
    return normalise(fade_out(x, 0.3), -9.0)


def enemy_shot(seed, burst):
    """An enemy rifle heard from its post: duller than the player's own, with a short rattle for bursts."""
    rng = np.random.default_rng(seed)
    one_len = 0.3
    one = []
    for k in range(burst):
        crack = biquad(noise(rng, 0.01), "hp", 2500) * env_exp(0.01, 400, 0.0002)
        body = band(noise(rng, one_len), 350, 2200) * env_exp(one_len, 30, 0.001)
        low = onepole_lp(noise(rng, one_len), 200) * env_exp(one_len, 14, 0.003) * 2.5
        one.append(add(one_len, (crack, 0, 0.8), (body, 0, 0.8), (low, 0, 0.6)))
    gap = 0.095
    x = add(gap * burst + 0.6, *[(s, k * gap, 1.0 - 0.08 * k) for k, s in enumerate(one)])
    x = onepole_lp(soft_clip(x, 2.2), 5000)
    return normalise(fade_out(x, 0.3), -2.0)


def bullet_crack(seed):
    """A round passing within a few metres: the sharp supersonic snap."""
    rng = np.random.default_rng(seed)
    n = biquad(noise(rng, 0.05), "hp", 2000) * env_exp(0.05, 120, 0.0001)
    t = seconds(0.05)
    nwave = np.where(t < 0.0015, 1.0 - 2 * t / 0.0015, 0.0)
    x = add(0.25, (nwave, 0, 0.9), (n, 0, 0.8))
    return normalise(fade_out(x, 0.1), -1.0)


def bullet_whizz(seed, f0, f1):
    """A round going by: a whistle falling in pitch with a rush of air, loudest as it passes."""
    rng = np.random.default_rng(seed)
    length = 0.45
    t = seconds(length)
    f = f0 + (f1 - f0) / (1 + np.exp(-(t - 0.2) * 40))
    tone = np.sin(2 * math.pi * np.cumsum(f) / RATE)
    air = band(noise(rng, length), 1500, 6000)
    swell = np.exp(-((t - 0.2) / 0.07) ** 2)
    x = (tone * 0.5 + air * 0.8) * swell
    return normalise(fade_out(x, 0.1), -2.0)


# ---- impacts ------------------------------------------------------------------------------------

def impact(surface, seed):
    rng = np.random.default_rng(seed)
    if surface == "dirt":
        thud = onepole_lp(noise(rng, 0.25), 600) * env_exp(0.25, 22, 0.001) * 3
        spray = band(noise(rng, 0.35), 1200, 5000) * env_exp(0.35, 10, 0.02) * 0.25
        x = add(0.4, (thud, 0, 1), (spray, 0.01, 1))
    elif surface == "snow":
        # Soft and muffled: a crunch with almost no high end.
        x = onepole_lp(noise(rng, 0.3), 900) * env_exp(0.3, 16, 0.004) * 2
    elif surface == "water":
        t = seconds(0.5)
        plop = np.sin(2 * math.pi * np.cumsum(300 + 900 * np.exp(-t * 30)) / RATE) * np.exp(-t * 14)
        splash = band(noise(rng, 0.5), 800, 6000) * np.minimum(1, t / 0.01) * np.exp(-t * 7) * 0.6
        x = add(0.5, (plop, 0, 0.7), (splash, 0.005, 1))
    elif surface == "metal":
        t = seconds(0.7)
        ring = sum(np.sin(2 * math.pi * f * t) * np.exp(-t * d) * g
                   for f, d, g in ((1870, 6, 0.5), (2930, 9, 0.35), (4410, 14, 0.25), (760, 5, 0.3)))
        tick = biquad(noise(rng, 0.01), "hp", 3000) * env_exp(0.01, 300, 0.0001)
        x = add(0.7, (tick, 0, 1), (ring, 0, 0.8))
    elif surface == "stone":
        chip = band(noise(rng, 0.2), 1500, 6500) * env_exp(0.2, 40, 0.0005)
        thud = onepole_lp(noise(rng, 0.2), 500) * env_exp(0.2, 30) * 2
        x = add(0.35, (chip, 0, 1), (thud, 0, 0.6))
    elif surface == "flesh":
        # A wet, heavy slap: low thump with a short damp smack.
        t = seconds(0.3)
        thump = np.sin(2 * math.pi * np.cumsum(180 * np.exp(-t * 6) + 60) / RATE) * np.exp(-t * 18)
        smack = band(noise(rng, 0.3), 400, 2500) * env_exp(0.3, 35, 0.001)
        x = add(0.3, (thump, 0, 1), (smack, 0, 0.7))
    else:
        raise ValueError(surface)
    return normalise(fade_out(soft_clip(x, 1.5), 0.08), -3.0)


# ---- blasts -------------------------------------------------------------------------------------

def blast(seed, length, boom_hz, decay, rumble, debris):
    """An explosion: a crack, a deep boom well under a shot's low end, a long rumble, falling debris.

    Louder than any shot: it is pushed into saturation, so its first half-second
    holds far more energy than a report of the same peak.
    """
    rng = np.random.default_rng(seed)
    t = seconds(length)
    crack = biquad(noise(rng, 0.03), "hp", 1500) * env_exp(0.03, 90, 0.0003)
    boom = sweep_sine(length, boom_hz * 2.2, boom_hz, 5) * np.minimum(1, t / 0.004) * np.exp(-t * decay * 1.2)
    body = onepole_lp(noise(rng, length), onepole_sweep(length, 1200, 140, 7)) * env_exp(length, decay, 0.003) * 4
    roll = onepole_lp(onepole_lp(noise(rng, length), 120), 90) * np.minimum(1, t / 0.05) * \
        np.exp(-t * decay * 0.45) * 25 * rumble
    layers = [(crack, 0, 0.45), (boom, 0, 1.3), (body, 0, 1.0), (roll, 0, 1.0)]
    for k in range(debris):
        bit = band(noise(rng, 0.06), 1500, 6000) * env_exp(0.06, 60, 0.001)
        layers.append((bit, 0.35 + rng.uniform(0, length * 0.5), rng.uniform(0.05, 0.16)))
    x = add(length, *layers)
    x = onepole_lp(soft_clip(x * 1.6, 2.2), 2500)
    return normalise(fade_out(x, length * 0.35), -2.0)


def onepole_sweep(length, f0, f1, curve):
    t = seconds(length)
    return f1 + (f0 - f1) * np.exp(-t * curve)


# ---- vehicle loops ------------------------------------------------------------------------------

def rotor_loop():
    """Helicopter: blade slaps at the rotor's pass rate over the turbine's whine (2 s, seamless)."""
    rng = np.random.default_rng(301)
    length = 2.2
    t = seconds(length)
    pass_hz = 20.0  # a four-blade rotor at 300 rpm; 2 s holds whole passes
    phase = (t * pass_hz) % 1.0
    slap = np.exp(-phase * 18) * onepole_lp(noise(rng, length), 700) * 4
    thump = np.sin(2 * math.pi * pass_hz * t) * 0.3
    whine = (np.sin(2 * math.pi * 1450 * t) * 0.04 + np.sin(2 * math.pi * 2900 * t) * 0.02)
    wash = band(noise(rng, length), 200, 2500) * 0.25
    x = slap + thump + whine + wash
    return normalise(make_loop(x, 0.2), -3.0)


def engine_loop():
    """Humvee: a diesel's firing pulses with a little jitter, exhaust rumble and a gear whine."""
    rng = np.random.default_rng(302)
    length = 2.2
    t = seconds(length)
    fire_hz = 40.0
    phase = (t * fire_hz + 0.03 * np.sin(2 * math.pi * 1.5 * t)) % 1.0
    pulses = np.exp(-phase * 10) * (1 + 0.15 * rng.standard_normal(len(t)))
    pulses = onepole_lp(pulses - pulses.mean(), 400) * 3
    rumble = onepole_lp(noise(rng, length), 150) * 2
    whine = np.sin(2 * math.pi * 620 * t) * 0.03
    x = pulses + rumble + whine
    return normalise(make_loop(x, 0.2), -3.0)


def drone_loop():
    """Drone: four small propellers, slightly apart in speed, so their buzz beats."""
    rng = np.random.default_rng(303)
    length = 2.2
    t = seconds(length)
    x = np.zeros_like(t)
    for f in (182.0, 186.0, 191.0, 195.0):
        for h, g in ((1, 1.0), (2, 0.5), (3, 0.3), (4, 0.15)):
            x += np.sin(2 * math.pi * f * h * t + rng.uniform(0, 6.28)) * g
    x = x * 0.2 + band(noise(rng, length), 2000, 7000) * 0.1
    return normalise(make_loop(x, 0.2), -4.0)


# ---- ambience -----------------------------------------------------------------------------------

def wind(rng, length, lp_lo, lp_hi, gust_hz):
    t = seconds(length)
    gust = 0.5 + 0.5 * np.sin(2 * math.pi * gust_hz * t + rng.uniform(0, 6.28)) * \
        np.sin(2 * math.pi * gust_hz * 0.37 * t + rng.uniform(0, 6.28))
    return onepole_lp(noise(rng, length), lp_lo + (lp_hi - lp_lo) * gust) * (0.4 + gust) * 3


def chirps(rng, length, count, f_lo, f_hi):
    out = np.zeros(int(RATE * length))
    for _ in range(count):
        start = rng.uniform(0, length - 0.5)
        f = rng.uniform(f_lo, f_hi)
        for k in range(int(rng.integers(2, 5))):
            d = 0.07
            tt = seconds(d)
            s = np.sin(2 * math.pi * np.cumsum(f * (1 + 0.25 * np.sin(math.pi * tt / d))) / RATE) * np.sin(
                math.pi * tt / d)
            i = int(RATE * (start + k * 0.11))
            out[i:i + len(s)] += s[:len(out) - i] * 0.25
    return out


AMBIENCE_LENGTH = 9.0


def ambience(kind):
    rng = np.random.default_rng({"valley": 401, "desert": 402, "snow": 403, "harbour": 404}[kind])
    n = AMBIENCE_LENGTH + 1.0
    if kind == "valley":
        # Light wind through grass, birdsong, a far stream.
        x = wind(rng, n, 250, 900, 0.13) * 0.5 + chirps(rng, n, 7, 2600, 4200) + \
            band(noise(rng, n), 1500, 5000) * 0.04
    elif kind == "desert":
        # Hot gusts and blown sand hissing, nothing living.
        x = wind(rng, n, 200, 1400, 0.09) * 0.8 + band(noise(rng, n), 3000, 8000) * \
            (0.05 + 0.05 * np.sin(2 * math.pi * 0.09 * seconds(n)))
    elif kind == "snow":
        # A cold wind that howls: a resonant band that wanders in pitch.
        t = seconds(n)
        howl = biquad(noise(rng, n), "bp", 520, 12) * (0.5 + 0.5 * np.sin(2 * math.pi * 0.11 * t)) * 3
        x = wind(rng, n, 300, 1200, 0.07) * 0.7 + howl
    else:
        # Water lapping on the quay, gulls, a far ship's horn, a creaking mooring.
        t = seconds(n)
        lap = onepole_lp(noise(rng, n), 500) * (0.5 + 0.5 * np.sin(2 * math.pi * 0.4 * t)) ** 3 * 3
        gulls = np.zeros_like(t)
        for start in (1.2, 5.6):
            tt = seconds(0.5)
            cry = np.sin(2 * math.pi * np.cumsum(1400 - 500 * tt) / RATE) * np.sin(math.pi * tt / 0.5)
            i = int(RATE * start)
            gulls[i:i + len(cry)] += cry * 0.2
        horn = np.zeros_like(t)
        i = int(RATE * 3.0)
        ht = seconds(2.0)
        horn[i:i + len(ht)] = (np.sin(2 * math.pi * 110 * ht) + 0.4 * np.sin(2 * math.pi * 220 * ht)) * \
            np.sin(math.pi * ht / 2.0) * 0.12
        x = lap + gulls + horn + wind(rng, n, 200, 600, 0.1) * 0.3
    return normalise(make_loop(x, 1.0), -12.0)


# ---- hit feedback and breath --------------------------------------------------------------------

def hit_tick(kind):
    """The hit marker's sound: a dull tick for the body, a bright ding for the head, a low confirm for a kill."""
    t = seconds(0.35)
    if kind == "body":
        x = np.sin(2 * math.pi * 900 * t) * np.exp(-t * 60) + onepole_lp(
            np.random.default_rng(501).uniform(-1, 1, len(t)), 800) * np.exp(-t * 40)
    elif kind == "head":
        x = (np.sin(2 * math.pi * 2300 * t) + 0.5 * np.sin(2 * math.pi * 3450 * t)) * np.exp(-t * 14)
    else:
        x = add(0.35, (np.sin(2 * math.pi * 660 * t) * np.exp(-t * 30), 0, 1),
                (np.sin(2 * math.pi * 990 * t) * np.exp(-t * 18), 0.07, 0.9))
    return normalise(fade_out(x, 0.05), -3.0)


def breath(inhale):
    """Holding the breath (a quick inhale) and letting it go (a slower exhale): shaped noise."""
    rng = np.random.default_rng(601 if inhale else 602)
    length = 0.6 if inhale else 0.9
    t = seconds(length)
    shape = np.sin(math.pi * t / length) ** (1.5 if inhale else 0.7)
    x = band(noise(rng, length), 600 if inhale else 300, 4000 if inhale else 2500) * shape
    return normalise(x, -8.0)


def player_hit():
    """A round striking the post beside the player: a heavy thud with grit."""
    rng = np.random.default_rng(701)
    thud = onepole_lp(noise(rng, 0.4), 300) * env_exp(0.4, 12, 0.002) * 4
    grit = band(noise(rng, 0.3), 1500, 6000) * env_exp(0.3, 20, 0.003) * 0.4
    return normalise(fade_out(soft_clip(add(0.45, (thud, 0, 1), (grit, 0.005, 1)), 2.0), 0.1), -1.5)


def effect_clips():
    """Every synthesised clip by name."""
    clips = {name: rifle_shot(p) for name, p in RIFLES.items()}
    clips["rocket_fire"] = launcher_fire()
    clips.update({name: echo_tail(p) for name, p in ECHOES.items()})
    clips["enemy_shot_1"] = enemy_shot(211, 1)
    clips["enemy_shot_2"] = enemy_shot(212, 3)
    clips["bullet_crack"] = bullet_crack(221)
    clips["bullet_whizz_1"] = bullet_whizz(222, 3200, 2100)
    clips["bullet_whizz_2"] = bullet_whizz(223, 2700, 1600)
    for k, surface in enumerate(("dirt", "snow", "water", "metal", "stone", "flesh")):
        clips["impact_" + surface] = impact(surface, 231 + k)
    clips["explosion_big"] = blast(11, 3.2, 34, 1.4, 1.0, 14)
    clips["explosion_small"] = blast(12, 2.0, 48, 2.2, 0.6, 8)
    clips["barrel_blast"] = blast(13, 2.6, 40, 1.8, 0.8, 12)
    clips["explosion_1"] = blast(14, 2.2, 44, 2.0, 0.7, 8)
    clips["explosion_2"] = blast(15, 2.8, 36, 1.6, 0.9, 12)
    clips["rotor_loop"] = rotor_loop()
    clips["engine_loop"] = engine_loop()
    clips["drone_loop"] = drone_loop()
    for kind in ("valley", "desert", "snow", "harbour"):
        clips["ambience_" + kind] = ambience(kind)
    for kind in ("body", "head", "kill"):
        clips["hit_" + kind] = hit_tick(kind)
    clips["breath_hold"] = breath(True)
    clips["breath_release"] = breath(False)
    clips["player_hit"] = player_hit()
    return clips
