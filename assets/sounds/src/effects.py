"""The game's sound effects, each a function of a random generator that returns samples."""

import numpy as np

from synth import (RATE, adsr, band, decay, echo, glide, highpass, lowpass, mix_at, noise,
                   saw, seconds, silence, sine, square)


# ---- guns

def gunshot(rng, crack_band, body_hz, tail, weight):
    """A report: a bright crack, a low body and a room tail, `weight` 0..1 from light to heavy."""
    length = 0.08 + tail * 1.5
    crack = band(noise(length, rng), *crack_band) * decay(length, 0.012 + 0.01 * weight)
    body = sine(glide(body_hz * 1.6, body_hz, length, 0.3)) * decay(length, 0.04 + 0.05 * weight)
    rumble = lowpass(noise(length, rng), 900 + 600 * weight) * decay(length, tail, attack=0.004)
    shot = 1.0 * crack + (0.7 + 0.5 * weight) * body + (0.5 + 0.4 * weight) * rumble
    return echo(shot, 0.11, 0.25, 3)


def shot_pistol(rng):
    return gunshot(rng, (1200, 7000), 150, 0.12, 0.2)


def shot_police_rifle(rng):
    return gunshot(rng, (1500, 9000), 110, 0.22, 0.6)


def shot_rifle(rng):
    return gunshot(rng, (900, 6000), 100, 0.25, 0.7)


def shot_carbine(rng):
    return gunshot(rng, (1400, 8000), 130, 0.16, 0.45)


def shot_shotgun(rng):
    return gunshot(rng, (500, 4500), 70, 0.32, 1.0)


def bullet_fly(rng):
    """A bullet passing: a hiss that rises and falls while its pitch drops."""
    length = 0.35
    t = seconds(length)
    hiss = np.zeros_like(t)
    pieces = 14
    step = len(t) // pieces
    for k in range(pieces):
        centre = 5000 - 3500 * k / pieces
        piece = band(noise(step / RATE * 2, rng), centre * 0.7, centre * 1.3)
        mix_at(hiss, piece[:step] * np.hanning(step), k * step / RATE)
    shape = np.exp(-((t - 0.14) / 0.06) ** 2)
    return hiss * shape


# ---- bodies

def thump(rng, hz, length, time_constant):
    body = sine(glide(hz * 2, hz, length, 0.4)) * decay(length, time_constant)
    slap = band(noise(length, rng), 300, 2500) * decay(length, 0.015)
    return body + 0.6 * slap


def voice(rng, start_hz, end_hz, length, formants):
    """A short vocal grunt: a buzzing source through a few formant bands."""
    source = saw(glide(start_hz, end_hz, length, 0.7), harmonics=30)
    source *= 1 + 0.05 * sine(np.full(len(source), 30.0))
    out = sum(band(source, f * 0.85, f * 1.15, order=3) * g for f, g in formants)
    return out * adsr(length, 0.02, 0.1, 0.7, 0.12)


def enemy_hit(rng):
    return thump(rng, 90, 0.3, 0.06) + 0.5 * mix_at(silence(0.3), voice(
        rng, 160, 130, 0.22, [(600, 1.0), (1000, 0.6), (2400, 0.3)]), 0.02)


def enemy_death(rng):
    out = silence(1.0)
    mix_at(out, thump(rng, 80, 0.3, 0.07), 0)
    mix_at(out, voice(rng, 150, 80, 0.6, [(500, 1.0), (900, 0.5), (2300, 0.25)]), 0.03, 0.8)
    mix_at(out, thump(rng, 55, 0.35, 0.1), 0.62, 1.1)
    return out


def player_hit(rng):
    out = silence(0.45)
    mix_at(out, thump(rng, 70, 0.3, 0.05), 0, 1.2)
    mix_at(out, voice(rng, 200, 140, 0.28, [(700, 1.0), (1200, 0.7), (2600, 0.3)]), 0.03)
    return out


# ---- hooves and boots

def hoof(rng, weight=1.0):
    length = 0.12
    knock = sine(glide(240, 110, length, 0.3)) * decay(length, 0.018)
    click = band(noise(length, rng), 1800, 5000) * decay(length, 0.004)
    grit = band(noise(length, rng), 600, 3000) * decay(length, 0.03) * 0.25
    return (knock + 0.5 * click + grit) * weight


def gait_loop(rng, cycle, beats, cycles):
    """Hoof strikes at the beat times (fractions of a cycle, with their weight), over a loop of
    whole cycles, each strike a little different."""
    track = silence(cycle * cycles)
    for c in range(cycles):
        for at, weight in beats:
            jitter = rng.uniform(-0.008, 0.008)
            mix_at(track, hoof(rng, weight * rng.uniform(0.85, 1.0)),
                   (c + at) * cycle + jitter, wrap=True)
    return track


def hooves_walk(rng):
    return gait_loop(rng, 1.2, [(0.0, 0.8), (0.25, 0.6), (0.5, 0.8), (0.75, 0.6)], 3)


def hooves_trot(rng):
    return gait_loop(rng, 0.66, [(0.0, 1.0), (0.03, 0.6), (0.5, 1.0), (0.53, 0.6)], 5)


def hooves_gallop(rng):
    return gait_loop(rng, 0.48, [(0.0, 0.8), (0.13, 0.9), (0.26, 1.0)], 7)


def boot(rng):
    length = 0.15
    knock = sine(glide(160, 80, length, 0.3)) * decay(length, 0.02)
    scuff = band(noise(length, rng), 800, 4000) * decay(length, 0.03)
    return knock + 0.4 * scuff


def footsteps(rng):
    track = silence(2.2)
    for soldier in range(3):
        for step in range(4):
            mix_at(track, boot(rng) * rng.uniform(0.6, 0.9),
                   step * 0.55 + soldier * 0.03 + rng.uniform(0, 0.01), wrap=True)
    return track


def boots_halt(rng):
    out = silence(0.6)
    for soldier in range(3):
        mix_at(out, boot(rng) * 1.1, 0.0 + soldier * 0.02)
        mix_at(out, boot(rng) * 0.8, 0.25 + soldier * 0.02)
    return out


# ---- street and machines

def whole_cycles(frequency, length):
    """The frequency nudged so that it runs a whole number of cycles in length (a loop)."""
    return max(1, round(frequency * length)) / length


def siren(rng):
    """A wail rising and falling twice over its loop, a square wave through a horn band."""
    length = 4.0
    t = seconds(length)
    sweep = 0.5 - 0.5 * np.cos(2 * np.pi * t / 2.0)
    frequency = 650 + 700 * sweep
    frequency *= whole_cycles(np.mean(frequency), length) / np.mean(frequency)
    tone = square(frequency, harmonics=7)
    return band(tone, 400, 3500)


def engine(rng, firing_hz, length, roughness, grind_band):
    firing = whole_cycles(firing_hz, length)
    t = seconds(length)
    out = np.zeros_like(t)
    for k, gain in enumerate([1.0, 0.6, 0.45, 0.3, 0.2, 0.12], start=1):
        out += gain * np.sin(2 * np.pi * k * firing * t + rng.uniform(0, 6.28))
    pulses = 0.5 + 0.5 * np.sin(2 * np.pi * firing * t)
    grind = band(noise(length, rng), *grind_band) * pulses**3 * roughness
    return lowpass(out, 900) + grind


def engine_car(rng):
    return engine(rng, 38, 2.0, 0.6, (200, 1500))


def engine_machine(rng):
    diesel = engine(rng, 21, 2.0, 1.2, (300, 2500))
    length = 2.0
    clatter = np.zeros(len(diesel))
    for k in range(int(whole_cycles(21, length) * length)):
        mix_at(clatter, band(noise(0.03, rng), 2000, 6000) * decay(0.03, 0.006) * 0.5,
               k / whole_cycles(21, length), wrap=True)
    return diesel + clatter


def engine_tram(rng):
    length = 4.0
    t = seconds(length)
    hum = sum(g * np.sin(2 * np.pi * f * t) for f, g in [(100, 1.0), (200, 0.4), (300, 0.25)])
    whine = 0.15 * np.sin(2 * np.pi * whole_cycles(740, length) * t)
    rumble = lowpass(noise(length, rng), 250) * 1.5
    track = 0.3 * hum + whine + rumble
    for at in (0.0, 0.12, 2.0, 2.12):
        mix_at(track, thump(rng, 120, 0.15, 0.02) * 0.9, at, wrap=True)
    return track


def bell(rng, base_hz, length):
    partials = [(1.0, 1.0, 1.2), (2.76, 0.5, 0.6), (5.4, 0.3, 0.3), (8.93, 0.15, 0.15)]
    return sum(g * sine(base_hz * r, length) * decay(length, tc, attack=0.001)
               for r, g, tc in partials)


def tram_bell(rng):
    track = silence(7.0)
    mix_at(track, bell(rng, 1320, 1.8), 0.0, wrap=True)
    mix_at(track, bell(rng, 1320, 1.8), 0.32, wrap=True)
    return track


# ---- hazards and the interface

def mine_explosion(rng):
    length = 2.2
    boom = lowpass(noise(length, rng), 300) * decay(length, 0.45, attack=0.005) * 3
    crack = band(noise(length, rng), 800, 6000) * decay(length, 0.03)
    sub = sine(glide(90, 30, length, 0.5)) * decay(length, 0.3)
    debris = np.zeros(int(length * RATE))
    for _ in range(25):
        at = rng.uniform(0.2, 1.6)
        mix_at(debris, band(noise(0.02, rng), 1500, 5000) * decay(0.02, 0.004),
               at, rng.uniform(0.05, 0.25) * np.exp(-at))
    return boom + crack + 1.2 * sub + debris


def water_splash(rng):
    length = 1.2
    wash = band(noise(length, rng), 400, 6000) * decay(length, 0.22, attack=0.012)
    out = wash.copy()
    for _ in range(18):
        at = rng.uniform(0.05, 0.9)
        size = rng.uniform(0.02, 0.06)
        bubble = sine(glide(rng.uniform(350, 700), rng.uniform(900, 1600), size)) * np.hanning(
            int(round(size * RATE)))
        mix_at(out, bubble, at, 0.3 * np.exp(-at * 2))
    return out


def ui_click(rng):
    length = 0.06
    tick = band(noise(length, rng), 2000, 8000) * decay(length, 0.002, attack=0.0005)
    blip = sine(1800, length) * decay(length, 0.012)
    return tick + 0.6 * blip


# ---- stingers

def brass(frequency, length):
    tone = saw(frequency, length, harmonics=16)
    bright = lowpass(tone, min(4000, frequency * 6))
    return bright * adsr(length, 0.03, 0.1, 0.75, 0.08)


def stinger_win(rng):
    from synth import midi
    out = silence(2.4)
    notes = [(0.0, 67, 0.14), (0.16, 72, 0.14), (0.32, 76, 0.14), (0.48, 79, 1.6)]
    for at, note, length in notes:
        mix_at(out, brass(midi(note), length), at)
        mix_at(out, brass(midi(note - 12), length) * 0.5, at)
    for at in (0.48, 0.6):
        mix_at(out, band(noise(1.4, rng), 5000, 11000) * decay(1.4, 0.4) * 0.15, at)
    return out


def stinger_lose(rng):
    from synth import midi
    out = silence(2.8)
    for k, note in enumerate([67, 66, 65]):
        mix_at(out, brass(midi(note), 0.4), k * 0.45)
    t = seconds(1.3)
    vibrato = midi(64) * (1 + 0.012 * np.sin(2 * np.pi * 5.5 * t))
    mix_at(out, lowpass(saw(vibrato, harmonics=16), 1800) * adsr(1.3, 0.04, 0.2, 0.8, 0.4),
           1.35)
    return out
