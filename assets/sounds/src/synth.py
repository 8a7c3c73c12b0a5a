"""Building blocks of the game's sounds: oscillators, noise, envelopes and filters on numpy
arrays of samples at RATE hertz, mono, floats around -1..1."""

import numpy as np

RATE = 22050


def seconds(count):
    return np.arange(int(round(count * RATE))) / RATE


def silence(duration):
    return np.zeros(int(round(duration * RATE)))


def noise(duration, rng):
    return rng.uniform(-1.0, 1.0, int(round(duration * RATE)))


def phase_of(frequency):
    """The running phase (in cycles) of a frequency given per sample."""
    return np.cumsum(frequency) / RATE


def sine(frequency, duration=None):
    if np.isscalar(frequency):
        return np.sin(2 * np.pi * frequency * seconds(duration))
    return np.sin(2 * np.pi * phase_of(frequency))


def saw(frequency, duration=None, harmonics=12):
    """A band-limited sawtooth from its first harmonics."""
    phase = frequency * seconds(duration) if np.isscalar(frequency) else phase_of(frequency)
    out = np.zeros_like(phase, dtype=float)
    for k in range(1, harmonics + 1):
        out += np.sin(2 * np.pi * k * phase) / k
    return out * 0.6


def square(frequency, duration=None, harmonics=9):
    phase = frequency * seconds(duration) if np.isscalar(frequency) else phase_of(frequency)
    out = np.zeros_like(phase, dtype=float)
    for k in range(1, 2 * harmonics, 2):
        out += np.sin(2 * np.pi * k * phase) / k
    return out * 0.8


def triangle(frequency, duration):
    phase = frequency * seconds(duration)
    return 2 * np.abs(2 * (phase - np.floor(phase + 0.5))) - 1


def glide(start, end, duration, curve=1.0):
    """A frequency moving from start to end over the duration (curve > 1 bends it late)."""
    x = np.linspace(0.0, 1.0, int(round(duration * RATE)))
    return start + (end - start) * x**curve


def decay(duration, time_constant, attack=0.002):
    """An envelope with a short linear attack and an exponential fall."""
    t = seconds(duration)
    env = np.exp(-t / time_constant)
    rise = t < attack
    env[rise] *= t[rise] / attack
    return env


def adsr(duration, attack, decay_time, sustain, release):
    t = seconds(duration)
    env = np.full_like(t, sustain)
    env[t < attack] = t[t < attack] / attack
    mid = (t >= attack) & (t < attack + decay_time)
    env[mid] = 1 - (1 - sustain) * (t[mid] - attack) / decay_time
    tail = t > duration - release
    env[tail] *= (duration - t[tail]) / release
    return env


def band(signal, low, high, order=2):
    """Keeps the frequencies between low and high (hertz), with Butterworth-like edges. The
    filter works on the whole signal as one period, so a loop stays seamless."""
    spectrum = np.fft.rfft(signal)
    freqs = np.fft.rfftfreq(len(signal), 1.0 / RATE)
    mask = np.ones_like(freqs)
    if low > 0:
        mask /= np.sqrt(1 + (low / np.maximum(freqs, 1e-3)) ** (2 * order))
    if high < RATE / 2:
        mask /= np.sqrt(1 + (freqs / high) ** (2 * order))
    return np.fft.irfft(spectrum * mask, len(signal))


def lowpass(signal, cutoff):
    return band(signal, 0, cutoff)


def highpass(signal, cutoff):
    return band(signal, cutoff, RATE)


def mix_at(track, sound, start, gain=1.0, wrap=False):
    """Adds sound into track at start seconds; past the end it is cut, or wrapped to the start
    (loops)."""
    begin = int(round(start * RATE))
    index = begin + np.arange(len(sound))
    if wrap:
        np.add.at(track, index % len(track), sound * gain)
    else:
        keep = (index >= 0) & (index < len(track))
        track[index[keep]] += sound[keep] * gain
    return track


def echo(signal, delay, feedback, count=4):
    out = signal.copy()
    for k in range(1, count + 1):
        shift = int(round(delay * k * RATE))
        if shift >= len(out):
            break
        out[shift:] += signal[: len(out) - shift] * feedback**k
    return out


def normalise(signal, peak=0.9):
    top = np.max(np.abs(signal))
    return signal * (peak / top) if top > 0 else signal


def pluck(frequency, duration, rng, brightness=0.5):
    """A plucked string (Karplus-Strong), computed one period at a time."""
    period = max(2, int(round(RATE / frequency)))
    total = int(round(duration * RATE))
    out = np.zeros(total + period + 1)
    out[:period] = lowpass(rng.uniform(-1, 1, 4 * period), RATE * brightness / 2)[:period]
    for start in range(period, total + 1, period):
        prev = out[start - period : start + 1]
        out[start : start + period] = 0.996 * 0.5 * (prev[:-1] + prev[1:])[: len(out[start : start + period])]
    return out[:total]


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)
