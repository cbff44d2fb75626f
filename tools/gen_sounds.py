"""Synthesises the game's sounds: the effects and a looping music track, all made here from sine
waves, filtered noise and envelopes (no recorded audio). gen_diner.py writes them to
resources/audio/ with one clip record per sound; the output is deterministic, so
`gen_diner.py --check` covers it.

Everything is mono at 44.1 kHz, the rate the game's mixer runs at, so nothing is resampled when it
plays. Short effects are 16-bit PCM. The long sounds (the music, the sizzles, the spray) are IMA
ADPCM, four bits a sample, written by the encoder below: SDL's WAV loader decodes it back to
16 bits when the clip is loaded (as a sound chunk; SDL_mixer's music streamer does not read it).
A looping ADPCM sound is a whole number of blocks long, so that no padding breaks the loop.
"""

import io
import math
import operator
import random
import struct
import sys
from array import array
from itertools import repeat

RATE = 44100
TAU = 2 * math.pi


# ------------------------------------------------------------------------------ file formats

def _ints(samples, gain=1.0):
    """Samples in -1..1 (times `gain`) as 16-bit integers."""
    out = []
    for s in samples:
        v = int(round(s * gain * 32767))
        out.append(32767 if v > 32767 else -32768 if v < -32768 else v)
    return out


def _riff(fmt, data, extra=b""):
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + extra + b"data" + struct.pack("<I", len(data)) + data
    if len(data) % 2:
        body += b"\0"
    return b"RIFF" + struct.pack("<I", len(body)) + body


def pcm16_wav(samples):
    """Mono 16-bit PCM."""
    frames = array("h", _ints(samples))
    if sys.byteorder != "little":
        frames.byteswap()
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    return _riff(fmt, frames.tobytes())


_ADPCM_STEPS = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88, 97,
    107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724, 796,
    876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871,
    5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623,
    27086, 29794, 32767]
_ADPCM_INDEX_SHIFT = [-1, -1, -1, -1, 2, 4, 6, 8]
# What the decoder adds for each step index and 3-bit magnitude.
_ADPCM_DELTA = [[(s >> 3) + (s if q & 4 else 0) + (s >> 1 if q & 2 else 0) + (s >> 2 if q & 1 else 0) for q in range(8)]
                for s in _ADPCM_STEPS]
ADPCM_BLOCK_BYTES = 1024
ADPCM_BLOCK_SAMPLES = 1 + (ADPCM_BLOCK_BYTES - 4) * 2  # the header's sample, then two a byte


def _adpcm_blocks(ints):
    """IMA ADPCM blocks of a mono track. The encoder follows the decoder's own arithmetic, so its
    prediction is what a player hears and errors never pile up; each block starts on an exact
    sample."""
    out = bytearray()
    index = 0
    steps, shift, delta_of = _ADPCM_STEPS, _ADPCM_INDEX_SHIFT, _ADPCM_DELTA
    for start in range(0, len(ints), ADPCM_BLOCK_SAMPLES):
        block = ints[start:start + ADPCM_BLOCK_SAMPLES]
        block += [block[-1]] * (ADPCM_BLOCK_SAMPLES - len(block))  # the last block is padded
        predicted = block[0]
        out += struct.pack("<hBB", predicted, index, 0)
        codes = []
        for s in block[1:]:
            step = steps[index]
            diff = s - predicted
            if diff < 0:
                q = (-diff << 2) // step
                if q > 7:
                    q = 7
                predicted -= delta_of[index][q]
                if predicted < -32768:
                    predicted = -32768
                codes.append(q | 8)
            else:
                q = (diff << 2) // step
                if q > 7:
                    q = 7
                predicted += delta_of[index][q]
                if predicted > 32767:
                    predicted = 32767
                codes.append(q)
            index += shift[q]
            if index < 0:
                index = 0
            elif index > 88:
                index = 88
        out += bytes(map(lambda lo, hi: lo | (hi << 4), codes[0::2], codes[1::2]))
    return bytes(out)


def adpcm_wav(samples):
    """Mono IMA ADPCM (format 0x11) with its fact chunk."""
    ints = _ints(samples)
    fmt = struct.pack("<HHIIHHHH", 0x11, 1, RATE, RATE * ADPCM_BLOCK_BYTES // ADPCM_BLOCK_SAMPLES,
                      ADPCM_BLOCK_BYTES, 4, 2, ADPCM_BLOCK_SAMPLES)
    fact = b"fact" + struct.pack("<II", 4, len(ints))
    return _riff(fmt, _adpcm_blocks(ints), fact)


def loop_samples(seconds):
    """The length of a seamless ADPCM loop near `seconds`: whole blocks."""
    return max(1, round(seconds * RATE / ADPCM_BLOCK_SAMPLES)) * ADPCM_BLOCK_SAMPLES


# ------------------------------------------------------------------------------ building blocks

def _n(seconds):
    return int(round(seconds * RATE))


def _noise(n, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def _lowpass(x, cutoff):
    """One-pole low-pass."""
    a = math.exp(-TAU * cutoff / RATE)
    b = 1.0 - a
    y = 0.0
    out = []
    for v in x:
        y = b * v + a * y
        out.append(y)
    return out


def _highpass(x, cutoff):
    return list(map(operator.sub, x, _lowpass(x, cutoff)))


def _band(x, low, high, order=1):
    """Band-pass by one-pole stages; `order` stages on each side make it steeper."""
    for _ in range(order):
        x = _lowpass(x, high)
    for _ in range(order):
        x = _highpass(x, low)
    return x


def _normalise(x, peak):
    top = max(map(abs, x)) or 1.0
    return _scale(x, peak / top)


def _scale(x, g):
    return list(map(operator.mul, x, repeat(g, len(x))))


def _add_at(out, buf, start, circular=False):
    """Mixes `buf` into `out` from `start`; past the end it is cut off, or wraps round when
    `circular` (a loop's tails ring on into its start)."""
    total = len(out)
    if circular:
        start %= total
    end = start + len(buf)
    if end <= total:
        out[start:end] = map(operator.add, out[start:end], buf)
        return
    cut = total - start
    out[start:] = map(operator.add, out[start:], buf)
    if circular:
        _add_at(out, buf[cut:], 0, True)


def _env(n, attack, release, curve=2.0):
    """Rises over `attack` seconds, holds, falls over the last `release` seconds."""
    a, r = max(1, _n(attack)), max(1, _n(release))
    out = []
    for i in range(n):
        e = min(1.0, i / a)
        left = n - i
        if left < r:
            e *= (left / r) ** curve
        out.append(e)
    return out


def _decay(n, tau, attack=0.002):
    """A quick rise, then an exponential fall with time constant `tau`, ending at zero."""
    a = max(1, _n(attack))
    k = 1.0 / (tau * RATE)
    tail = max(1, min(n, _n(0.01)))
    return [min(1.0, i / a) * math.exp(-i * k) * min(1.0, (n - i) / tail) for i in range(n)]


def _times(first, *rest):
    """The product, sample by sample."""
    out = list(first)
    for x in rest:
        out = list(map(operator.mul, out, x))
    return out


def _sine(n, freq, phase=0.0):
    w = TAU * freq / RATE
    return [math.sin(w * i + phase) for i in range(n)]


def _sweep(n, f_end, f_start, tau):
    """A sine whose pitch falls from f_start to f_end with time constant tau."""
    df = f_start - f_end
    return [math.sin(TAU * (f_end * i / RATE + df * tau * (1.0 - math.exp(-i / (tau * RATE))))) for i in range(n)]


def _grains(n, rate, length, seed, low=2000.0, high=7000.0, level=(0.3, 1.0)):
    """Short bright ticks at random moments, `rate` a second: crackle, crinkle, spatter."""
    rng = random.Random(seed)
    out = [0.0] * n
    t = rng.expovariate(rate)
    while True:
        start = int(t * RATE)
        if start >= n:
            break
        m = max(8, int(rng.uniform(0.4, 1.6) * length * RATE))
        g = rng.uniform(*level)
        burst = _band(_noise(m, rng.randrange(1 << 30)), low, high)
        _add_at(out, _times(burst, _decay(m, m / RATE / 3.0, 0.0005), [g] * m), start)
        t += rng.expovariate(rate)
    return out


def _seamless(x, n, fade):
    """The first n samples of x (which has n + fade), with its tail crossfaded over its head so that
    the loop's end runs into its start without a seam."""
    f = _n(fade)
    out = x[:n]
    for i in range(f):
        w = i / f
        out[i] = x[i] * math.sqrt(w) + x[n + i] * math.sqrt(1.0 - w)
    return out


def _mix(*parts):
    n = max(len(p) for p in parts)
    out = [0.0] * n
    for p in parts:
        _add_at(out, list(p), 0)
    return out


# ------------------------------------------------------------------------------ effects

def _click():
    n = _n(0.05)
    tone = _sweep(n, 1400, 2600, 0.01)
    return _normalise(_mix(_times(tone, _decay(n, 0.012, 0.0008)),
                           _times(_band(_noise(n, 11), 3000, 9000), _decay(n, 0.003, 0.0003), [0.4] * n)), 0.55)


def _spray():
    """The water spray: a pressurised hiss with a fluttering stream and spatter, long enough for a
    stain; releasing the control stops it."""
    n = _n(3.0)
    hiss = _band(_noise(n, 21), 1800, 9000, 2)
    flutter = _lowpass(_noise(n, 22), 9.0)
    flutter = _normalise(flutter, 0.25)
    stream = [h * (0.85 + f) for h, f in zip(hiss, flutter)]
    spatter = _grains(n, 40, 0.01, 23, 2500, 8000, (0.1, 0.4))
    burst = _times(_band(_noise(n, 24), 800, 5000), _decay(n, 0.05, 0.003), [1.4] * n)
    return _normalise(_times(_mix(stream, spatter, burst), _env(n, 0.02, 0.35)), 0.6)


def _bag_rustle(seconds, seed, peak):
    """A plastic bag: crinkles, dense in the middle, over a soft swish."""
    n = _n(seconds)
    crinkle = _grains(n, 240, 0.004, seed, 2500, 9000, (0.2, 1.0))
    swish = _band(_noise(n, seed + 1), 700, 4000)
    shape = [math.sin(math.pi * i / n) ** 1.2 for i in range(n)]
    return _normalise(_times(_mix(crinkle, _scale(swish, 0.5)), shape), peak)


def _roller():
    """A paint roller: a sticky, rolling swish with the nap's soft ticks at its turning rate."""
    n = _n(0.8)
    swish = _band(_noise(n, 31), 250, 1800, 2)
    turn = [0.7 + 0.3 * math.sin(TAU * 7.0 * i / RATE) for i in range(n)]
    ticks = _grains(n, 50, 0.006, 32, 600, 2500, (0.2, 0.6))
    return _normalise(_times(_mix(_times(swish, turn), ticks), _env(n, 0.08, 0.3)), 0.55)


def _brush():
    """A wall brush: two bristle strokes, out and back."""
    n = _n(0.7)
    bristles = _band(_noise(n, 41), 1200, 6000, 2)
    scratch = _grains(n, 150, 0.003, 42, 3000, 9000, (0.1, 0.5))
    strokes = []
    for i in range(n):
        t = i / RATE
        s = 0.0
        for (a, b) in ((0.0, 0.32), (0.36, 0.68)):
            if a <= t < b:
                s = math.sin(math.pi * (t - a) / (b - a)) ** 1.5
        strokes.append(s)
    return _normalise(_times(_mix(bristles, scratch), strokes), 0.55)


def _hammer():
    """A hammer on the floor: a click, a wooden knock and the boards' thud."""
    n = _n(0.4)
    thud = _times(_sweep(n, 55, 160, 0.03), _decay(n, 0.1, 0.001))
    knock = _times(_mix(_sine(n, 430), _scale(_sine(n, 1130), 0.6), _scale(_sine(n, 1870), 0.3)), _decay(n, 0.03, 0.0005))
    click = _times(_band(_noise(n, 51), 2000, 10000), _decay(n, 0.004, 0.0002))
    return _normalise(_mix(thud, _scale(knock, 0.5), _scale(click, 0.8)), 0.8)


def _pick():
    n = _n(0.12)
    tone = [math.sin(TAU * (500 * t + 1700 * t * t)) for t in (i / RATE for i in range(n))]
    return _normalise(_times(tone, _env(n, 0.006, 0.09)), 0.45)


def _place():
    n = _n(0.16)
    body = _times(_sweep(n, 120, 260, 0.03), _decay(n, 0.04, 0.001))
    tap = _times(_band(_noise(n, 61), 1000, 6000), _decay(n, 0.006, 0.0003))
    return _normalise(_mix(body, _scale(tap, 0.6)), 0.55)


def _throw():
    n = _n(0.3)
    air = _band(_noise(n, 71), 500, 3000, 2)
    shape = [math.sin(math.pi * i / n) ** 2 for i in range(n)]
    return _normalise(_times(air, shape), 0.45)


def _footstep(seed, pitch):
    n = _n(0.1)
    thud = _times(_sweep(n, pitch, pitch * 1.8, 0.01), _decay(n, 0.025, 0.002))
    scuff = _times(_band(_noise(n, seed), 400, 3000), _decay(n, 0.02, 0.003))
    return _normalise(_mix(thud, _scale(scuff, 0.5)), 0.5)


def _door():
    """A door's swing: a low creak of the hinge over the air it moves."""
    n = _n(0.5)
    creak = [math.sin(TAU * (180 * t + 30 * t * t) + 0.6 * math.sin(TAU * 23 * t)) for t in (i / RATE for i in range(n))]
    air = _lowpass(_noise(n, 81), 400)
    return _normalise(_times(_mix(_scale(creak, 0.3), _normalise(air, 0.6)), _env(n, 0.05, 0.25)), 0.55)


def _puff():
    """Trash into the bag: a soft puff of air and a last rustle."""
    n = _n(0.5)
    poof = _times(_lowpass(_lowpass(_noise(n, 91), 900), 900), _decay(n, 0.09, 0.008))
    rustle = _bag_rustle(0.5, 92, 0.3)
    return _normalise(_mix(_normalise(poof, 1.0), rustle), 0.7)


def _bell(n, freq, tau, partials=((1.0, 1.0), (2.76, 0.45), (5.4, 0.22), (8.93, 0.1))):
    out = [0.0] * n
    for ratio, level in partials:
        _add_at(out, _times(_sine(n, freq * ratio), _decay(n, tau / ratio ** 0.5, 0.001), [level] * n), 0)
    return out


def _till():
    """The cash register: the drawer's clack ("ka") and its bell ("ching")."""
    n = _n(1.1)
    clack = _times(_band(_noise(n, 101), 1500, 8000), _decay(n, 0.008, 0.0003))
    thump = _times(_sweep(n, 80, 150, 0.02), _decay(n, 0.05, 0.001))
    ratchet = [0.0] * n
    for k, at in enumerate((0.03, 0.05, 0.07)):
        m = _n(0.01)
        _add_at(ratchet, _times(_band(_noise(m, 102 + k), 2000, 9000), _decay(m, 0.002, 0.0002)), _n(at))
    bell = [0.0] * n
    _add_at(bell, _bell(n - _n(0.1), 2637.0, 0.35), _n(0.1))
    _add_at(bell, _scale(_bell(n - _n(0.13), 3520.0, 0.25), 0.5), _n(0.13))
    return _normalise(_mix(clack, _scale(thump, 0.8), _scale(ratchet, 0.5), _scale(bell, 0.7)), 0.75)


def _chime():
    """An order is up: three rising bell notes (G, C, E)."""
    n = _n(1.4)
    out = [0.0] * n
    for k, f in enumerate((783.99, 1046.5, 1318.51)):
        start = _n(0.12 * k)
        m = n - start
        tone = _mix(_sine(m, f), _scale(_sine(m, 2 * f), 0.2), _scale(_sine(m, 3 * f), 0.06))
        _add_at(out, _times(tone, _decay(m, 0.45, 0.003)), start)
    return _normalise(out, 0.6)


def _sizzle(seconds, seed, hiss, crackle_rate, bubbles_rate, peak):
    """A seamless loop of frying: a hot hiss that breathes, fat crackling and, for oil, bubbles."""
    n = loop_samples(seconds)
    f = 0.25
    m = n + _n(f)
    rng = random.Random(seed)
    base = _band(_noise(m, seed), 2500, 10000, 2)
    breath = _normalise(_lowpass(_lowpass(_noise(m, seed + 1), 3.0), 3.0), 0.3)
    out = [hiss * b * (0.8 + w) for b, w in zip(base, breath)]
    crackle = _grains(m, crackle_rate, 0.003, seed + 2, 2000, 9000, (0.2, 1.0))
    _add_at(out, _scale(crackle, 0.8), 0)
    t = rng.expovariate(bubbles_rate) if bubbles_rate else m
    while t * RATE < m:
        k = _n(rng.uniform(0.015, 0.04))
        bubble = _times(_sweep(k, rng.uniform(250, 500), rng.uniform(600, 1100), 0.01), _decay(k, k / RATE / 3.0))
        _add_at(out, _scale(bubble, rng.uniform(0.1, 0.35)), int(t * RATE))
        t += rng.expovariate(bubbles_rate)
    return _normalise(_seamless(out, n, f), peak)


def _chop_loop():
    """The knife on the board: two chops a loop, each a blade's tick and the wood's knock."""
    n = _n(0.5)
    out = [0.0] * n
    for k, (at, pitch) in enumerate(((0.01, 820.0), (0.26, 760.0))):
        m = _n(0.16)
        knock = _times(_mix(_sine(m, pitch), _scale(_sine(m, pitch * 2.3), 0.3), _scale(_sweep(m, 110, 220, 0.02), 0.8)),
                       _decay(m, 0.025, 0.0008))
        tick = _times(_band(_noise(m, 111 + k), 3000, 10000), _decay(m, 0.003, 0.0002))
        _add_at(out, _mix(knock, _scale(tick, 0.7)), _n(at))
    return _normalise(out, 0.6)


def _peel_loop():
    """The peeler along the potato: two scraping strokes a loop."""
    n = _n(0.5)
    scrape = _band(_noise(n, 121), 1500, 6000, 2)
    grit = _grains(n, 120, 0.002, 122, 2500, 8000, (0.1, 0.5))
    strokes = []
    for i in range(n):
        t = i / RATE
        s = 0.0
        for (a, b) in ((0.02, 0.22), (0.27, 0.47)):
            if a <= t < b:
                s = math.sin(math.pi * (t - a) / (b - a))
        strokes.append(s)
    return _normalise(_times(_mix(scrape, grit), strokes), 0.45)


# name -> (samples, loops, ADPCM)
def effects():
    return {
        "ui_click": (_click(), False, False),
        "tool_spray": (_spray(), False, True),
        "tool_bag": (_bag_rustle(0.5, 131, 0.55), False, False),
        "tool_roller": (_roller(), False, False),
        "tool_hammer": (_hammer(), False, False),
        "tool_brush": (_brush(), False, False),
        "obj_pick": (_pick(), False, False),
        "obj_place": (_place(), False, False),
        "obj_throw": (_throw(), False, False),
        "footstep_a": (_footstep(141, 100.0), False, False),
        "footstep_b": (_footstep(142, 88.0), False, False),
        "door_swing": (_door(), False, False),
        "trash_puff": (_puff(), False, False),
        "till": (_till(), False, False),
        "order_ready": (_chime(), False, False),
        "stove_sizzle": (_sizzle(2.0, 151, 0.55, 35, 0, 0.5), True, True),
        "fryer_sizzle": (_sizzle(2.0, 161, 0.7, 90, 30, 0.55), True, True),
        "fryer_simmer": (_sizzle(2.0, 171, 0.15, 6, 14, 0.3), True, True),
        "knife_chop": (_chop_loop(), True, False),
        "peeler_scrape": (_peel_loop(), True, False),
    }


# ------------------------------------------------------------------------------ music

def _hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


_NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def _midi(name):
    """'C#5' -> 73, 'Ab4' -> 68."""
    pitch = _NOTE_NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pitch += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return pitch + 12 * (int(rest) + 1)


def _phrase(text):
    """'r:0.5 E5:0.5 G5:1 | ...' -> [(beat, beats, midi)], bars of four beats split by '|'."""
    notes = []
    for bar, part in enumerate(text.split("|")):
        beat = bar * 4.0
        for token in part.split():
            name, length = token.split(":")
            length = float(length)
            if name != "r":
                notes.append((beat, length, _midi(name)))
            beat += length
    return notes


# The chords: the bass's root and the comping voicing.
CHORDS = {
    "C": (36, (59, 64, 67, 74)),  # Cmaj9 without its root
    "Am": (45, (60, 64, 67, 71)),
    "Dm": (38, (60, 65, 69, 72)),
    "G": (43, (59, 65, 69, 74)),  # G9
    "Em": (40, (59, 62, 67, 71)),
    "A": (45, (61, 64, 67, 71)),  # A9 without its root
    "F": (41, (60, 64, 69, 71)),  # Fmaj9
    "Fm": (41, (60, 63, 68, 74)),  # Fm6 with a ninth
}

# Four sections of eight bars: a tune (A), its answer an octave up (A'), a bridge on the
# minor fourth with a low organ, and the tune again on the flute, walking back into the start.
FORM = [
    ("A", "C Am Dm G Em A Dm G"),
    ("A2", "C Am Dm G Em A Dm/G C"),
    ("B", "F Fm Em A Dm G Em/A Dm/G"),
    ("A3", "C Am Dm G Em A Dm/G G"),
]

TUNES = {
    "A": _phrase("r:0.5 E5:0.5 G5:0.5 B5:0.5 A5:1 G5:1 | E5:1.5 C5:0.5 A4:2 | r:0.5 F5:0.5 A5:0.5 C6:0.5 B5:1 A5:1"
                 " | G5:1.5 F5:0.5 D5:2 | r:0.5 G5:0.5 B5:0.5 D6:0.5 C6:1 B5:1 | A5:1.5 G5:0.5 E5:1 C#5:1"
                 " | D5:1 F5:1 A5:1 C6:1 | B5:2 G5:1 r:1"),
    "A2": _phrase("E6:1 D6:0.5 C6:0.5 B5:1 G5:1 | A5:0.5 B5:0.5 C6:0.5 A5:0.5 E5:2 | F5:1 A5:0.5 C6:0.5 E6:1 D6:1"
                  " | D6:0.5 C6:0.5 B5:0.5 A5:0.5 G5:2 | B5:1 D6:1 E6:1 D6:0.5 B5:0.5 | C#6:1.5 A5:0.5 G5:1 E5:1"
                  " | F5:1 A5:1 G5:1 B5:1 | C6:3 r:1"),
    "B": _phrase("A4:2 C5:1 E5:1 | Ab4:2 F4:1 D5:1 | G4:3 B4:1 | C#5:2 E5:1 G5:1 | F5:3 E5:0.5 D5:0.5"
                 " | B4:2 D5:1 F5:1 | E5:2 C#5:2 | D5:2 B4:2"),
    "A3": _phrase("r:1 E5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 | E5:1 D5:0.5 C5:0.5 A4:2 | r:1 F5:0.5 A5:0.5 C6:1 B5:0.5 A5:0.5"
                  " | G5:1 F5:0.5 E5:0.5 D5:2 | r:0.5 B5:0.5 D6:0.5 E6:0.5 D6:1 B5:1 | C#6:1 A5:1 G5:1 E5:1"
                  " | F5:1 E5:0.5 D5:0.5 C5:1 A4:1 | G4:1 B4:1 D5:1 F5:1"),
}
LEAD_VOICE = {"A": "vibes", "A2": "vibes", "B": "organ", "A3": "flute"}

MUSIC_BARS = 32
MUSIC_SECONDS = 64.0  # 120 beats a minute, near enough: the loop is a whole number of blocks


def _osc(m, f):
    """m samples of a sine of f Hz (the loops run in C: the music has millions of samples)."""
    return list(map(math.sin, map(operator.mul, repeat(TAU * f / RATE, m), range(m))))


def _expo(m, tau):
    """exp(-t / tau) over m samples."""
    return list(map(math.exp, map(operator.mul, repeat(-1.0 / (tau * RATE), m), range(m))))


def _sum(*parts):
    """Sums of (level, samples) pairs of one length."""
    level, first = parts[0]
    out = _scale(first, level)
    for level, x in parts[1:]:
        out = list(map(operator.add, out, map(operator.mul, x, repeat(level, len(x)))))
    return out


class _Voices:
    """Note buffers by instrument, pitch and length; a tune repeats its notes, so most are made
    once and mixed many times."""

    def __init__(self):
        self.cache = {}
        self.shapes = {}

    def note(self, kind, midi, n):
        key = (kind, midi, n)
        if key not in self.cache:
            self.cache[key] = getattr(self, "_" + kind)(_hz(midi), n)
        return self.cache[key]

    def chord(self, kind, voicing, n, level=1.0):
        key = (kind, voicing, n, level)
        if key not in self.cache:
            self.cache[key] = _sum(*((level, self.note(kind, m, n)) for m in voicing))
        return self.cache[key]

    def _gate(self, n, attack, release, decay=None):
        """Rises over `attack` seconds, holds for the note's n samples, then falls to nothing over
        `release` seconds; times exp(-t / decay) if given. Shared by the notes of one length."""
        key = (n, attack, release, decay)
        if key not in self.shapes:
            a, r = max(1, min(n, _n(attack))), max(1, _n(release))
            shape = [i / a for i in range(a)] + [1.0] * (n - a) + [(1.0 - j / r) ** 2 for j in range(r)]
            if decay:
                shape = list(map(operator.mul, shape, _expo(len(shape), decay)))
            self.shapes[key] = shape
        return self.shapes[key]

    def _piano(self, f, n):
        """A soft electric piano: a round tone with a short bright bark."""
        e = self._gate(n, 0.004, 0.25, 0.9)
        m = len(e)
        bark = list(map(operator.mul, _osc(m, 2 * f), _expo(m, 0.12)))
        return _times(_sum((1.0, _osc(m, f)), (0.3, bark), (0.05, _osc(m, 3 * f))), e)

    def _vibes(self, f, n):
        """A vibraphone: a pure bar tone with its fourth partial and the motor's tremolo."""
        e = self._gate(n, 0.003, 0.5, 1.1)
        m = len(e)
        tremolo = [0.85 + 0.15 * v for v in _osc(m, 5.0)]
        ping = list(map(operator.mul, _osc(m, 4 * f), _expo(m, 0.1)))
        return _times(_sum((1.0, _osc(m, f)), (0.25, ping)), e, tremolo)

    def _flute(self, f, n):
        """A flute: a soft attack, a vibrato that grows in and a breathy edge."""
        e = self._gate(n, 0.05, 0.08)
        m = len(e)
        grow = _n(0.3)
        depth = 0.004 * f / 5.2
        phase = list(map(operator.add, map(operator.mul, repeat(TAU * f / RATE, m), range(m)),
                         map(operator.mul, _osc(m, 5.2), [depth * min(1.0, i / grow) for i in range(m)])))
        tone = _sum((1.0, list(map(math.sin, phase))), (0.18, list(map(math.sin, map(operator.mul, phase, repeat(2.0, m))))),
                    (0.08, _lowpass(_noise(m, int(f)), 2500)))
        return _times(tone, e)

    def _organ(self, f, n):
        """A mellow organ: a few drawbars and a slow tremolo."""
        e = self._gate(n, 0.03, 0.1)
        m = len(e)
        tremolo = [0.9 + 0.1 * v for v in _osc(m, 4.0)]
        return _times(_sum((1.0, _osc(m, f)), (0.35, _osc(m, 2 * f)), (0.12, _osc(m, 3 * f))), e, tremolo)

    def _pad(self, f, n):
        """Strings far off: two slightly detuned tones that swell in and out."""
        e = self._gate(n, 0.35, 0.4)
        m = len(e)
        return _times(_sum((1.0, _osc(m, f * 0.9985)), (1.0, _osc(m, f * 1.0015))), e)

    def _bass(self, f, n):
        """A round upright-like bass: a pluck that fades."""
        e = self._gate(n, 0.006, 0.05, 0.6)
        m = len(e)
        return _times(_sum((1.0, _osc(m, f)), (0.3, _osc(m, 2 * f)), (0.08, _osc(m, 3 * f))), e)


def _drums():
    """The kit: a soft kick, a brushed snare and a closed hat, two of each so repeats vary."""
    kit = {}
    n = _n(0.35)
    kit["kick"] = [_times(_sweep(n, 48, 110 + 6 * v, 0.035), _decay(n, 0.14, 0.002)) for v in range(2)]
    n = _n(0.22)
    kit["brush"] = [_normalise(_times(_band(_noise(n, 201 + v), 900, 7000, 2), _decay(n, 0.06, 0.004)), 1.0)
                    for v in range(2)]
    n = _n(0.06)
    kit["hat"] = [_normalise(_times(_highpass(_noise(n, 211 + v), 6500), _decay(n, 0.015, 0.0005)), 1.0)
                  for v in range(2)]
    return kit


def music():
    """A 32-bar loop of a minute and four seconds at about 120 beats a minute, in C: four sections
    of eight bars (the tune on vibraphone, its answer an octave up, a bridge on organ and strings,
    the tune again on flute) over the same bass and light drums. Notes that ring past the end
    are wrapped to the start, so the loop has no seam."""
    total = loop_samples(MUSIC_SECONDS)
    beat = total / (MUSIC_BARS * 4)
    voices = _Voices()
    kit = _drums()
    lead, comp, low, drums = ([0.0] * total for _ in range(4))

    def at(b):
        return int(round(b * beat))

    def span(b):
        return max(1, int(round(b * beat)))

    bar0 = 0
    for section, chords in FORM:
        bars = chords.split()
        # The tune.
        for (b, length, midi) in TUNES[section]:
            _add_at(lead, voices.note(LEAD_VOICE[section], midi, span(length)), at(bar0 * 4 + b), True)
        for k, chord in enumerate(bars):
            start = (bar0 + k) * 4
            halves = chord.split("/")
            for h, name in enumerate(halves):
                root, voicing = CHORDS[name]
                b0 = start + h * 4 / len(halves)
                length = 4 / len(halves)
                # Comping: the piano's long-short push, the strings held under the bridge.
                if section == "B":
                    _add_at(comp, voices.chord("pad", voicing, span(length), 0.45), at(b0), True)
                else:
                    hits = [(0.0, 1.5), (1.5, 1.0)] if len(halves) == 1 else [(0.0, 1.0), (1.5, 0.5)]
                    if section == "A2" and len(halves) == 1:
                        hits.append((3.0, 0.5))
                    for (off, dur) in hits:
                        _add_at(comp, voices.chord("piano", voicing, span(dur)), at(b0 + off), True)
                    if section == "A3":
                        _add_at(comp, voices.chord("pad", voicing, span(length), 0.25), at(b0), True)
                # The bass: root and fifth, a walk under the bridge, each bar led into the next.
                if section == "B" and len(halves) == 1:
                    line = [(0, 1, root), (1, 1, root + 4 if name in ("F", "A") else root + 3), (2, 1, root + 7),
                            (3, 1, root + 9 if name in ("F", "A") else root + 10)]
                elif len(halves) == 1:
                    line = [(0, 1.5, root), (2, 1.0, root + 7), (3.5, 0.5, root + 6)]
                else:
                    line = [(0, 1.5, root)]
                for (off, dur, m) in line:
                    _add_at(low, voices.note("bass", m, span(dur * 0.9)), at(b0 + off), True)
            # The drums: kick and hat in the tune, the brush joins for the answer and the return,
            # half time in the bridge, a small fill into the loop's start.
            last = section == "A3" and k == len(bars) - 1
            for eighth in range(8):
                b = start + eighth * 0.5
                v = (k + eighth) % 2
                if eighth in (0, 4) and (section != "B" or eighth == 0):
                    _add_at(drums, _scale(kit["kick"][v], 0.9), at(b), True)
                if section != "B" or eighth % 2 == 0:
                    _add_at(drums, _scale(kit["hat"][v], 0.22 if eighth % 2 else 0.3), at(b + (0.04 if eighth % 2 else 0.0)),
                            True)
                if section in ("A2", "A3") and eighth in (2, 6) or section == "B" and eighth == 4:
                    _add_at(drums, _scale(kit["brush"][v], 0.35), at(b), True)
                if last and eighth >= 5:
                    _add_at(drums, _scale(kit["brush"][v], 0.2 + 0.08 * eighth), at(b + 0.25), True)
        bar0 += len(bars)

    # A soft echo on the tune, a dotted eighth behind it, computed round the loop.
    delay = at(0.75)
    wet = lead + lead
    for s in range(delay, len(wet), delay):
        prev = wet[s - delay:s]
        end = min(len(wet), s + delay)
        wet[s:end] = map(operator.add, wet[s:end], [0.3 * v for v in prev[:end - s]])
    lead = wet[total:]

    mixed = [0.0] * total
    for part, level in ((lead, 0.26), (comp, 0.055), (low, 0.3), (drums, 0.25)):
        _add_at(mixed, _scale(part, level), 0)
    return _normalise(mixed, 0.7)


# ------------------------------------------------------------------------------ the files

def _record(name, samples):
    return {"length": round(len(samples) / RATE, 3), "file": f"{name}.wav"}


def audio_files():
    """resources-relative path -> bytes (WAV files) or JSON-ready dict (clip records)."""
    files = {}
    for name, (samples, loops, compressed) in effects().items():
        files[f"audio/{name}.wav"] = adpcm_wav(samples) if compressed else pcm16_wav(samples)
        files[f"audio/{name}.json"] = _record(name, samples)
    samples = music()
    files["audio/music_loop.wav"] = adpcm_wav(samples)
    files["audio/music_loop.json"] = _record("music_loop", samples)
    return files
