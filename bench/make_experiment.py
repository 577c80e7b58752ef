#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
"""Writes an experiment file of N points (default 16100): a random walk with spikes, one
point a second, with a time axis to 16100 s and the default method otherwise.
Usage: bench/make_experiment.py OUT.frm [N]"""
import math
import random
import struct
import sys


def real6(value):
    """The 6-byte real of a value, rounded by the first dropped bit (as the program stores)."""
    if value == 0:
        return bytes(6)
    mantissa, exponent = math.frexp(abs(value))  # value = m * 2^e, 0.5 <= m < 1
    fraction = round_half_up(mantissa * 2 ** 40) - 2 ** 39  # 39 bits below the hidden one
    if fraction >= 2 ** 39:
        fraction -= 2 ** 39
        exponent += 1
    field = fraction | (2 ** 39 if value < 0 else 0)
    return bytes([exponent + 128]) + field.to_bytes(5, "little")


def round_half_up(x):
    return int(math.floor(x + 0.5))


def text(value, size):
    raw = value.encode("latin-1")
    return raw + bytes(size - len(raw))


def method():
    record = bytes(640)
    record += text("0", 21) + text("16100 s", 21) + text("0", 21) + text("5 nF", 21)
    record += struct.pack("<h", 20) + real6(0.1)
    assert len(record) == 732
    return record


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 16100
    rng = random.Random(1)
    c = 500.0
    body = bytearray(struct.pack("<Hhhh", 50, count + 1, max(count + 1, 16100), 0))
    for i in range(count):
        c = min(max(c + 0.2 + rng.gauss(0, 8), 0.0), 5000.0)
        value = c + 3000 if i % 1000 == 999 else c
        body += struct.pack("<H", 630) + real6(i + 0.5) + real6(value)
    body += struct.pack("<H", 631) + method()
    with open(out, "wb") as f:
        f.write(body)


if __name__ == "__main__":
    main()
