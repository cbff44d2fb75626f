"""Synthesises the game's sounds: short effects and a looping music track, all made here from
sine waves, noise and envelopes (no recorded audio). gen_diner.py writes them to resources/audio/
with one clip record per sound; the output is deterministic, so `gen_diner.py --check` covers it.
"""

import io
import math
import random
import struct
import wave

EFFECT_RATE = 22050
MUSIC_RATE = 11025


def _wav(samples, rate, bits):
    """Mono PCM: 16-bit signed or 8-bit unsigned, samples in -1..1."""
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(bits // 8)
        w.setframerate(rate)
        if bits == 16:
            frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples)
        else:
            frames = bytes(int((max(-1.0, min(1.0, s)) * 0.5 + 0.5) * 255) for s in samples)
        w.writeframes(frames)
    return out.getvalue()


def _env(i, n, attack, release):
    """A linear attack and an exponential-ish release over n samples."""
    t = i / n
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (1.0 - t) / release) if release > 0 else 1.0
    return a * r * r


def _effect(seconds, voice, attack=0.01, release=0.6, seed=1):
    rng = random.Random(seed)
    n = int(seconds * EFFECT_RATE)
    return [voice(i / EFFECT_RATE, rng) * _env(i, n, attack, release) for i in range(n)]


def _noise_filtered(alpha):
    """Low-passed noise: alpha near 1 is dull, near 0 bright."""
    state = {"y": 0.0}

    def voice(_t, rng):
        state["y"] = alpha * state["y"] + (1 - alpha) * rng.uniform(-1, 1)
        return state["y"] * 2.5

    return voice


def _tone(freq_at, shape=math.sin, level=0.6):
    phase = {"p": 0.0}

    def voice(t, _rng):
        phase["p"] += 2 * math.pi * freq_at(t) / EFFECT_RATE
        return level * shape(phase["p"])

    return voice


def _mix(*voices):
    def voice(t, rng):
        return sum(v(t, rng) for v in voices)

    return voice


def effects():
    """name -> samples at EFFECT_RATE."""
    return {
        "ui_click": _effect(0.06, _tone(lambda t: 1800 - 8000 * t, level=0.5), 0.002, 0.9),
        "tool_spray": _effect(0.6, _noise_filtered(0.35), 0.05, 0.5, seed=2),
        "tool_bag": _effect(0.35, _noise_filtered(0.7), 0.02, 0.7, seed=3),
        "tool_roller": _effect(0.45, _mix(_noise_filtered(0.85), _tone(lambda t: 90 + 20 * math.sin(30 * t), level=0.2)),
                               0.05, 0.5, seed=4),
        "tool_hammer": _effect(0.22, _mix(_tone(lambda t: 160 * math.exp(-12 * t) + 60, level=0.8),
                                          _noise_filtered(0.5)), 0.002, 0.95, seed=5),
        "tool_brush": _effect(0.4, _noise_filtered(0.6), 0.08, 0.5, seed=6),
        "obj_pick": _effect(0.12, _tone(lambda t: 500 + 2500 * t, level=0.5), 0.01, 0.7),
        "obj_place": _effect(0.15, _mix(_tone(lambda t: 220 - 400 * t, level=0.6), _noise_filtered(0.8)),
                             0.003, 0.9, seed=7),
        "obj_throw": _effect(0.22, _noise_filtered(0.2), 0.1, 0.6, seed=8),
        "footstep_a": _effect(0.09, _mix(_tone(lambda t: 110, level=0.5), _noise_filtered(0.75)), 0.004, 0.9, seed=9),
        "footstep_b": _effect(0.09, _mix(_tone(lambda t: 98, level=0.5), _noise_filtered(0.75)), 0.004, 0.9, seed=10),
    }


def music():
    """Four bars at 120 beats a minute (8 s) that loop end to start: a walking bass, soft chords
    and a short tune over I-vi-IV-V."""
    bars = [(261.63, [261.63, 329.63, 392.0]), (220.0, [220.0, 261.63, 329.63]),
            (174.61, [174.61, 220.0, 261.63]), (196.0, [196.0, 246.94, 293.66])]
    tune = [0, 2, 4, 2, 5, 4, 2, 0, 1, 2, 4, 5, 4, 2, 1, -1]  # scale steps, one per half beat
    scale = [261.63, 293.66, 329.63, 349.23, 392.0, 440.0, 493.88, 523.25]
    beat = 0.5
    n = int(len(bars) * 4 * beat * MUSIC_RATE)
    out = []
    for i in range(n):
        t = i / MUSIC_RATE
        bar = int(t / (4 * beat)) % len(bars)
        root, chord = bars[bar]
        in_beat = (t % beat) / beat
        bass_freq = root / 2 * (1.5 if int(t / beat) % 2 else 1.0)
        bass = 0.35 * math.sin(2 * math.pi * bass_freq * t) * (1 - in_beat) ** 0.5
        pad = sum(math.sin(2 * math.pi * f * t) for f in chord) * 0.07
        half = int(t / (beat / 2)) % len(tune)
        step = tune[half]
        lead = 0.0
        if step >= 0:
            f = scale[step] * 2
            in_half = (t % (beat / 2)) / (beat / 2)
            lead = 0.16 * (1 if math.sin(2 * math.pi * f * t) > 0 else -1) * (1 - in_half) ** 2
        out.append(bass + pad + lead)
    return out


def audio_files():
    """resources-relative path -> bytes (WAV files) or JSON-ready dict (clip records)."""
    files = {}
    for name, samples in effects().items():
        files[f"audio/{name}.wav"] = _wav(samples, EFFECT_RATE, 16)
        files[f"audio/{name}.json"] = {"length": round(len(samples) / EFFECT_RATE, 3), "file": f"{name}.wav"}
    samples = music()
    files["audio/music_loop.wav"] = _wav(samples, MUSIC_RATE, 8)
    files["audio/music_loop.json"] = {"length": round(len(samples) / MUSIC_RATE, 3), "file": "music_loop.wav"}
    return files
