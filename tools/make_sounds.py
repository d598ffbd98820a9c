#!/usr/bin/python3
"""Synthesise the game's music and rain loops into assets/sounds/.

Song_0..Song_3: one 16-second piece (120 bpm, 8 bars, A minor: Am F C G, two
bars each) in four levels; each level adds a layer to the one before:
0 soft pad, 1 + plucked arpeggio, 2 + bass and light percussion,
3 + a fast, tense lead and busier drums. All four share tempo, key and length,
so a cross-fade between levels stays in time.
Rain_0..Rain_2: 12-second rain loops of rising strength (shaped noise plus
droplets).

Every loop is seamless: notes and drops that ring past the end wrap round to
the start, and the noise is filtered in the frequency domain, which makes it
periodic. 16-bit mono PCM WAV at 44100 Hz. Fixed seeds: the same bytes on
every run.

Usage: tools/make_sounds.py [--out DIR]
Needs Python 3 and numpy (Debian: python3-numpy).
"""

import argparse
import sys
import wave
from pathlib import Path

import numpy as np

RATE = 44100
BPM = 120
BEAT = 60 / BPM
BARS = 8
SONG_SECONDS = BARS * 4 * BEAT          # 16 s
RAIN_SECONDS = 12.0
MAX_BYTES = 1_500_000

A4 = 440.0
# chord per two bars: MIDI notes of the pad voicing, the bass root and the arpeggio tones
CHORDS = [
    ([57, 60, 64, 69], 45, [69, 72, 76, 81]),   # Am
    ([53, 57, 60, 65], 41, [65, 69, 72, 77]),   # F
    ([55, 60, 64, 67], 48, [67, 72, 76, 79]),   # C (fifth in the pad)
    ([55, 59, 62, 67], 43, [67, 71, 74, 79]),   # G
]
CHORD_BEATS = 8


def hz(midi):
    return A4 * 2 ** ((midi - 69) / 12)


class Loop:
    """A circular mono buffer: whatever is added past the end wraps to the start."""

    def __init__(self, seconds):
        self.n = int(round(seconds * RATE))
        self.buf = np.zeros(self.n, dtype=np.float64)

    def add(self, start_s, signal, gain=1.0):
        i0 = int(round(start_s * RATE)) % self.n
        idx = (i0 + np.arange(signal.size)) % self.n
        np.add.at(self.buf, idx, signal * gain)


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def envelope(t, attack, length, release):
    """Smooth rise over attack, hold until length, then fall over release."""
    env = np.clip(t / max(attack, 1e-4), 0, 1)
    tail = np.clip(1 - (t - length) / max(release, 1e-4), 0, 1)
    return np.sin(env * np.pi / 2) ** 2 * np.where(t > length, tail ** 2, 1.0)


# ---------------------------------------------------------------- instruments

def pad_voice(f, seconds, rng):
    t = t_axis(seconds + 1.6)
    env = envelope(t, 0.9, seconds, 1.5)
    out = np.zeros_like(t)
    for detune in (-0.0025, 0.0025):
        ph = rng.uniform(0, 2 * np.pi)
        vib = 0.002 * np.sin(2 * np.pi * 4.7 * t + ph)
        for k, a in ((1, 1.0), (2, 0.28), (3, 0.1), (4, 0.04)):
            out += a * np.sin(2 * np.pi * k * f * (1 + detune) * (t + vib / (2 * np.pi * 4.7)) + ph * k)
    return out * env * 0.5


def pluck(f, seconds=1.2, bright=1.0):
    t = t_axis(seconds)
    out = np.zeros_like(t)
    for k, a in ((1, 1.0), (2, 0.5 * bright), (3, 0.25 * bright), (4, 0.12 * bright), (5, 0.06 * bright)):
        out += a * np.exp(-t * (3.0 + 2.2 * k)) * np.sin(2 * np.pi * k * f * t)
    attack = np.clip(t / 0.004, 0, 1)
    return out * attack


def bass_note(f, seconds):
    t = t_axis(seconds + 0.15)
    env = envelope(t, 0.01, seconds, 0.12) * np.exp(-t * 1.4)
    raw = np.sin(2 * np.pi * f * t) + 0.35 * np.sin(2 * np.pi * 2 * f * t) + 0.12 * np.sin(2 * np.pi * 3 * f * t)
    return np.tanh(1.3 * raw) * env


def kick():
    t = t_axis(0.35)
    freq = 45 + 75 * np.exp(-t * 28)
    phase = 2 * np.pi * np.cumsum(freq) / RATE
    return np.sin(phase) * np.exp(-t * 11)


def noise_hit(rng, seconds, decay, lo, hi):
    """A short burst of band-limited noise."""
    n = int(seconds * RATE)
    spectrum = np.fft.rfft(rng.standard_normal(n))
    f = np.fft.rfftfreq(n, 1 / RATE)
    spectrum *= (f > lo) & (f < hi)
    burst = np.fft.irfft(spectrum, n)
    burst /= np.max(np.abs(burst)) + 1e-9
    return burst * np.exp(-t_axis(seconds)[:n] * decay)


def lead_note(f, seconds):
    t = t_axis(seconds + 0.08)
    env = envelope(t, 0.006, seconds * 0.8, 0.07)
    vib = 1 + 0.004 * np.sin(2 * np.pi * 6 * t)
    out = sum(np.sin(2 * np.pi * k * f * vib * t) / k for k in (1, 3, 5, 7))
    return out * env


# ---------------------------------------------------------------- song layers

def layer_pad(loop, rng):
    for c, (pad, _, _) in enumerate(CHORDS):
        for m in pad:
            loop.add(c * CHORD_BEATS * BEAT, pad_voice(hz(m), CHORD_BEATS * BEAT, rng), 0.11)


def layer_arp(loop, rng):
    order = [0, 1, 2, 3, 2, 1, 2, 1]
    for c, (_, _, arp) in enumerate(CHORDS):
        for step in range(CHORD_BEATS * 2):                       # eighth notes
            note = arp[order[step % len(order)]] - (12 if step % 8 >= 4 else 0)
            when = (c * CHORD_BEATS + step / 2) * BEAT
            loop.add(when, pluck(hz(note), 1.2, 0.9), 0.16 if step % 2 == 0 else 0.12)


def layer_bass_drums(loop, rng):
    for c, (_, root, _) in enumerate(CHORDS):
        bar0 = c * CHORD_BEATS
        for beat, length, up in ((0, 1.4, 0), (1.5, 0.45, 0), (2, 1.4, 0), (3.5, 0.45, 7)):
            for bar in (0, 4):
                loop.add((bar0 + bar + beat) * BEAT, bass_note(hz(root + up), length * BEAT), 0.2)
    shaker = [noise_hit(rng, 0.09, 55, 5000, 14000) for _ in range(4)]
    for beat in range(BARS * 4):
        loop.add(beat * BEAT, kick(), 0.3 if beat % 2 == 0 else 0.16)
        for half in (0, 1):
            loop.add((beat + half / 2) * BEAT, shaker[(beat * 2 + half) % 4], 0.045 if half else 0.03)


MOTIF = [0, 2, 3, 2, 5, 3, 2, 0, 7, 5, 3, 2, 3, 2, 0, -1]     # sixteenths, scale steps
SCALE = [57, 59, 60, 62, 64, 65, 68, 69, 71, 72, 74, 76]      # A harmonic minor from A3


def layer_lead(loop, rng):
    shift = [7, 5, 4, 6]                                       # motif start per chord
    for c in range(len(CHORDS)):
        for rep in range(CHORD_BEATS // 4):
            for s, step in enumerate(MOTIF):
                note = SCALE[(shift[c] + step) % len(SCALE)] + 12 * ((shift[c] + step) // len(SCALE))
                when = (c * CHORD_BEATS + rep * 4 + s / 4) * BEAT
                loop.add(when, lead_note(hz(note), BEAT / 4), 0.055 if s % 4 else 0.075)
    snare = [noise_hit(rng, 0.22, 22, 900, 9000) for _ in range(2)]
    hat = noise_hit(rng, 0.05, 90, 7000, 16000)
    for beat in range(BARS * 4):
        if beat % 2 == 1:
            loop.add(beat * BEAT, snare[(beat // 2) % 2], 0.12)
        for q in range(4):
            loop.add((beat + q / 4) * BEAT, hat, 0.03 if q % 2 else 0.02)
    for c, (pad, _, _) in enumerate(CHORDS):                   # tremolo strings, an octave up
        for m in pad[1:]:
            v = pad_voice(hz(m + 12), CHORD_BEATS * BEAT, rng)
            trem = 0.6 + 0.4 * np.sin(2 * np.pi * 8 * np.arange(v.size) / RATE)
            loop.add(c * CHORD_BEATS * BEAT, v * trem, 0.035)


LAYERS = [layer_pad, layer_arp, layer_bass_drums, layer_lead]


def songs():
    """The four levels; all share one gain so louder levels really are louder."""
    out = []
    for level in range(4):
        loop = Loop(SONG_SECONDS)
        for i, layer in enumerate(LAYERS[:level + 1]):
            layer(loop, np.random.default_rng(100 + i))       # a layer sounds alike at every level
        out.append(loop.buf)
    peak = max(np.max(np.abs(b)) for b in out)
    return [b * (0.89 / peak) for b in out]


# ---------------------------------------------------------------- rain

RAIN_LEVELS = [
    # (drops per second, rumble, hiss cutoff Hz, target RMS)
    (14, 0.15, 3500, 0.045),
    (40, 0.35, 6000, 0.085),
    (95, 0.7, 9000, 0.14),
]


def shaped_noise(rng, n, shape):
    spectrum = np.fft.rfft(rng.standard_normal(n))
    f = np.fft.rfftfreq(n, 1 / RATE)
    return np.fft.irfft(spectrum * shape(np.maximum(f, 1.0)), n)


def droplet(rng):
    """A short 'plip': a decaying sine whose pitch rises a little."""
    dur = rng.uniform(0.01, 0.04)
    t = t_axis(dur)
    f0 = rng.uniform(1200, 4500)
    phase = 2 * np.pi * np.cumsum(f0 * (1 + 0.6 * t / dur)) / RATE
    return np.sin(phase) * np.exp(-t / (dur / 4)) * np.clip(t / 0.0008, 0, 1)


def rain(level):
    drops_per_s, rumble, cutoff, target = RAIN_LEVELS[level]
    rng = np.random.default_rng(200 + level)
    loop = Loop(RAIN_SECONDS)
    n = loop.n
    hiss = shaped_noise(rng, n, lambda f: (1 / np.sqrt(f / 800 + 1)) / (1 + (f / cutoff) ** 4)
                        * (f > 250))
    low = shaped_noise(rng, n, lambda f: 1 / (1 + (f / 220) ** 4) * (f > 35))
    t = np.arange(n) / RATE
    gust = 1 + 0.18 * np.sin(2 * np.pi * t * 3 / RAIN_SECONDS) + 0.1 * np.sin(2 * np.pi * t * 7 / RAIN_SECONDS + 1)
    hiss, low = hiss / np.std(hiss), low / np.std(low)
    loop.buf += (hiss + rumble * low) * gust
    for _ in range(int(drops_per_s * RAIN_SECONDS)):
        loop.add(rng.uniform(0, RAIN_SECONDS), droplet(rng), rng.uniform(0.4, 2.2) * rng.uniform(0.3, 1) ** 2)
    if level > 0:                                              # splashes on leaves and pots
        for _ in range(int(drops_per_s * RAIN_SECONDS / 4)):
            hit = noise_hit(rng, 0.03, 140, 800, 7000)
            loop.add(rng.uniform(0, RAIN_SECONDS), hit, rng.uniform(0.2, 1.0))
    buf = loop.buf * (target / np.sqrt(np.mean(loop.buf ** 2)))
    return np.tanh(buf * 1.1) / 1.1                            # tame the rare loud drop


# ---------------------------------------------------------------- output

def write_wav(path, samples):
    pcm = np.clip(np.round(samples * 32767), -32768, 32767).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    size = path.stat().st_size
    if size > MAX_BYTES:
        sys.exit(f"error: {path.name} is {size} bytes, over {MAX_BYTES}")
    return size


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", type=Path,
                    default=Path(__file__).resolve().parent.parent / "assets" / "sounds")
    args = ap.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    sounds = [(f"Song_{i}", s) for i, s in enumerate(songs())]
    sounds += [(f"Rain_{i}", rain(i)) for i in range(len(RAIN_LEVELS))]
    for name, samples in sounds:
        size = write_wav(args.out / f"{name}.wav", samples)
        print(f"{name}.wav  {samples.size / RATE:.1f} s  {size} bytes  "
              f"peak {np.max(np.abs(samples)):.2f}  rms {np.sqrt(np.mean(samples ** 2)):.3f}")


if __name__ == "__main__":
    main()
