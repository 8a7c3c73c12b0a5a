"""The two music loops: a tune written out as notes, played by a few synthesised instruments.
Every loop is a whole number of bars; notes that ring past the end wrap to the start, so the
loop is seamless."""

import numpy as np

from synth import (RATE, adsr, band, decay, glide, lowpass, midi, mix_at, noise, pluck, saw,
                   silence, sine, square, triangle)

# Chord symbols as the notes of a strum (MIDI numbers).
CHORDS = {
    "G": [43, 50, 55, 59, 62, 67], "C": [48, 52, 55, 60, 64], "D": [50, 57, 62, 66],
    "Em": [40, 47, 52, 55, 59, 64], "Am": [45, 52, 57, 60, 64], "F": [41, 48, 53, 57, 60, 65],
    "E": [40, 47, 52, 56, 59, 64],
}
ROOTS = {"G": 31, "C": 36, "D": 38, "Em": 28, "Am": 33, "F": 29, "E": 28}
FIFTHS = {"G": 38, "C": 31, "D": 33, "Em": 35, "Am": 28, "F": 36, "E": 35}


def kick(rng):
    return sine(glide(120, 45, 0.25, 0.4)) * decay(0.25, 0.07)


def snare(rng):
    return (band(noise(0.2, rng), 1000, 7000) * decay(0.2, 0.05)
            + 0.5 * sine(190, 0.2) * decay(0.2, 0.03))


def hat(rng):
    return band(noise(0.06, rng), 6000, 11000) * decay(0.06, 0.012)


def shaker(rng):
    return band(noise(0.08, rng), 4000, 9000) * decay(0.08, 0.02, attack=0.015)


def strum(track, chord, at, rng, down=True, gain=0.18):
    notes = CHORDS[chord] if down else list(reversed(CHORDS[chord]))
    for k, note in enumerate(notes):
        mix_at(track, pluck(midi(note), 1.2, rng, 0.6), at + k * 0.012, gain, wrap=True)


def bass_note(track, note, at, length, gain=0.5):
    tone = lowpass(triangle(midi(note), length) + 0.3 * saw(midi(note), length, 6), 600)
    mix_at(track, tone * adsr(length, 0.005, 0.08, 0.6, 0.05), at, gain, wrap=True)


def whistle(frequency, length):
    """The lead: a breathy pulse with a slow vibrato, like a harmonica."""
    t = np.arange(int(round(length * RATE))) / RATE
    wobble = frequency * (1 + 0.006 * np.sin(2 * np.pi * 5.0 * t) * np.minimum(t / 0.3, 1))
    tone = lowpass(square(wobble, harmonics=6) * 0.6 + saw(wobble, harmonics=8) * 0.4, 3000)
    return tone * adsr(length, 0.02, 0.08, 0.8, min(0.06, length / 3))


def melody(track, notes, beat, rng, gain=0.22, start=0.0):
    """Notes as (MIDI number or None for a rest, length in beats)."""
    at = start
    for note, beats in notes:
        if note is not None:
            mix_at(track, whistle(midi(note), beats * beat * 0.95), at, gain, wrap=True)
        at += beats * beat


def music_menu(rng):
    """A relaxed trail tune in G major: boom-chick bass, strummed guitar, a harmonica melody."""
    beat = 60 / 96
    progression = ["G", "C", "D", "G", "Em", "C", "D", "G"]
    track = silence(len(progression) * 4 * beat)
    for bar, chord in enumerate(progression):
        at = bar * 4 * beat
        for b in range(4):
            bass_note(track, ROOTS[chord] + 12 if b % 2 == 0 else FIFTHS[chord] + 12,
                      at + b * beat, beat * 0.9)
            if b % 2 == 1:
                strum(track, chord, at + b * beat, rng, down=True)
            mix_at(track, shaker(rng), at + (b + 0.5) * beat, 0.25, wrap=True)
        mix_at(track, kick(rng), at, 0.4, wrap=True)
    tune = [
        (67, 1), (71, 1), (74, 1.5), (71, 0.5), (72, 2), (76, 2),
        (74, 1), (72, 1), (69, 1), (66, 1), (67, 3), (None, 1),
        (64, 1), (67, 1), (71, 2), (72, 1), (71, 1), (69, 2),
        (66, 1), (69, 1), (74, 1), (72, 1), (71, 2), (67, 2),
    ]
    melody(track, tune, beat, rng)
    return track


def music_mission(rng):
    """A driving chase in A minor: galloping bass, snare on two and four, a rising lead."""
    beat = 60 / 132
    progression = ["Am", "Am", "F", "G", "Am", "Am", "E", "E"]
    track = silence(len(progression) * 4 * beat)
    for bar, chord in enumerate(progression):
        at = bar * 4 * beat
        for b in range(4):
            t = at + b * beat
            # The gallop: one eighth and two sixteenths on every beat.
            for offset, gain in ((0, 0.55), (0.5, 0.4), (0.75, 0.4)):
                bass_note(track, ROOTS[chord] + 12, t + offset * beat, beat * 0.22, gain)
            mix_at(track, kick(rng) if b % 2 == 0 else snare(rng), t, 0.55 if b % 2 else 0.6,
                   wrap=True)
            mix_at(track, hat(rng), t + 0.5 * beat, 0.3, wrap=True)
            mix_at(track, hat(rng), t, 0.2, wrap=True)
        strum(track, chord, at, rng, gain=0.14)
        strum(track, chord, at + 2.5 * beat, rng, down=False, gain=0.1)
    riff = [
        (69, 0.5), (72, 0.5), (76, 1), (74, 0.5), (72, 0.5), (71, 1),
        (69, 0.5), (72, 0.5), (76, 1), (77, 1), (76, 1),
        (72, 0.5), (74, 0.5), (76, 1), (79, 1), (77, 0.5), (76, 0.5),
        (74, 1), (71, 1), (67, 1), (71, 1),
        (69, 0.5), (72, 0.5), (76, 1), (74, 0.5), (72, 0.5), (71, 1),
        (69, 0.5), (72, 0.5), (76, 1), (81, 2),
        (80, 1), (76, 1), (71, 1), (74, 1),
        (76, 2), (None, 2),
    ]
    melody(track, riff, beat, rng, gain=0.2)
    return track
