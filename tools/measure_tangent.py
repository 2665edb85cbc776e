#!/usr/bin/env python3
"""Measures the error of tangentOf (engine/dsp/Tangent.h), the cut filters' tangent, and prints
the figures its comment states.

It builds tools/measure_math_error.cpp as tools/make_fast_math.py does (the C++ compiler in CXX,
else c++; contraction off as in the engine's build), which runs the engine's own tangentOf on the
double arguments below against the tangent of each argument, exactly as the double it is, computed
in __float128 (sine and cosine by their Taylor series of an argument reduced to at most pi/4 about
pi/2, pi from Machin's formula). Errors are in units in the last place of the double result:
2^(e - 52) for the true tangent in [2^e, 2^(e + 1)).

    even      2^24 + 1 arguments spread evenly over [0, 0.49 pi] (0.49 pi i / 2^24), the cut
              filters' range (pi f / fs with the corner f at most 0.49 fs)
    small     about 2^20 arguments from 1e-6 to 0.01, every k-th double (so spread nearly evenly
              in the logarithm): the low corners at high sample rates
    switch    the 2^21 + 1 doubles around pi/4 (2^20 either side of Tangent.h's piOver4), where
              the function changes from the fraction to the reflected one
    beyond    2^22 + 1 arguments spread evenly over [0.49 pi, 3 pi/4], leaving out 1e-9 either side
              of the pole at pi/2
    pole      the double nearest pi/2

It also checks Tangent.h's constants pi2High and pi2Low against pi at 60 digits, and prints the
relative error of Lambert's fraction itself at pi/4, cut after the denominator 17 as Tangent.h
cuts it and after 15, in the same decimal arithmetic.

At each largest error the script computes the tangent again in 60-digit decimal arithmetic (sine
over cosine by their Taylor series, pi by Machin's formula) and checks the program's reference and
error against it. For each set it prints the largest error up to pi/4 and above, where they lie,
the largest relative error, and on how many arguments the result's float differs from the true
tangent's correctly rounded float (the float the cut filter keeps).

Run from the repository root: python3 tools/measure_tangent.py (QUORVEL_MEASURE_THREADS sets how
many threads measure; every core by default).
"""

import decimal
import math
import pathlib
import re
import struct
import subprocess
import sys
import tempfile
import time
from decimal import Decimal as D

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_fast_math import build_measuring_program  # noqa: E402

decimal.getcontext().prec = 60
TANGENT_HEADER = pathlib.Path(__file__).resolve().parent.parent / "engine" / "dsp" / "Tangent.h"


def atan_of_reciprocal(n):
    """atan (1/n) by its series."""
    total, power, k = D(0), D(1) / n, 0
    while power > D(10) ** -70:
        total += (power if k % 2 == 0 else -power) / (2 * k + 1)
        power /= n * n
        k += 1
    return total


PI = 16 * atan_of_reciprocal(5) - 4 * atan_of_reciprocal(239)


def exact_tangent(x):
    """tan (x) of a double's exact value."""
    return exact_tangent_decimal(D(x))


def exact_tangent_decimal(x):
    """tan (x) of a Decimal, sine over cosine by their Taylor series (|x| < 3)."""
    sine, cosine, term, n = D(0), D(0), D(1), 0
    while abs(term) > D(10) ** -70 or n < 2:
        if n % 2 == 0:
            cosine += term if n % 4 == 0 else -term
        else:
            sine += term if n % 4 == 1 else -term
        n += 1
        term = term * x / n
    return sine / cosine


def double_ulp(value):
    """2^(e - 52) for |value| in [2^e, 2^(e + 1))."""
    magnitude = abs(value)
    exponent = math.frexp(float(magnitude))[1] - 1
    if D(2) ** exponent > magnitude:  # float () rounded up to the next power of two
        exponent -= 1
    return D(2) ** (exponent - 52)


def bits_of_double(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def double_from_bits(bits):
    return struct.unpack("<d", struct.pack("<Q", bits))[0]


def lambert_error(y, last_denominator):
    """The relative error at y of tan y = y / (1 - y^2 / (3 - y^2 / (5 - ...))) cut after
    last_denominator, in decimal arithmetic."""
    t = y * y
    d = D(last_denominator)
    for k in range(last_denominator - 2, 1, -2):
        d = k - t / d
    q = t / d
    exact = exact_tangent_decimal(y)
    return abs(y / (1 - q) - exact) / exact


def run(program, *arguments):
    return subprocess.run([str(program)] + [str(a) for a in arguments], check=True, capture_output=True,
                          text=True).stdout.split()


def confirmed_error(program, x, check_reference=True):
    """tangentOf's error at x in double ulps, against the 60-digit value, after checking the
    measuring program's reference there (not at the pole, where its reference is not meant to
    hold)."""
    words = run(program, "tangent-at", float.hex(x))  # result R reference HIGH LOW
    result = D(float.fromhex(words[1]))
    reference = D(float.fromhex(words[3])) + D(float.fromhex(words[4]))
    exact = exact_tangent(x)
    assert not check_reference or abs(reference - exact) <= abs(exact) * D("1e-24"), (x, reference, exact)
    return float(abs(result - exact) / double_ulp(exact)), float(result), float(exact)


def measure_set(program, name, command, *arguments):
    start = time.monotonic()
    w = run(program, command, *arguments)
    # count N below E X above E X relative R X mismatches N X
    assert [w[0], w[2], w[5], w[8], w[11]] == ["count", "below", "above", "relative", "mismatches"], w
    figures = {"count": int(w[1]), "relative": float(w[9]), "relative at": float.fromhex(w[10]),
               "mismatches": int(w[12]), "first mismatch": float.fromhex(w[13])}
    line = "%-7s %9d arguments" % (name, figures["count"])
    for side, index in (("up to pi/4", 3), ("above pi/4", 6)):
        error, x = float(w[index]), float.fromhex(w[index + 1])
        if error < 0:
            continue  # no argument on that side
        confirmed, _, _ = confirmed_error(program, x)
        assert abs(confirmed - error) <= 1e-6, (name, x, confirmed, error)
        figures[side] = (confirmed, x)
        line += "; %s at most %.6f ulp at %.17g (%s)" % (side, confirmed, x, float.hex(x))
    line += "; relative at most %.3g at %.17g; %d floats differ from the rounded true tangent" % (
        figures["relative"], figures["relative at"], figures["mismatches"])
    if figures["mismatches"]:
        line += " (the first at %.17g)" % figures["first mismatch"]
    print(line + " (%.0f s)" % (time.monotonic() - start), flush=True)
    return figures


def main():
    constants = dict(re.findall(r"constexpr double (\w+) = (0x[0-9a-f.]+p[-+]\d+);", TANGENT_HEADER.read_text()))
    pi2_high, pi2_low, pi_over_4 = (float.fromhex(constants[name]) for name in ("pi2High", "pi2Low", "piOver4"))
    assert pi2_high == float(PI / 2) and pi2_low == float(PI / 2 - D(pi2_high)), "Tangent.h's pi/2"
    assert pi_over_4 == float(PI / 4), "Tangent.h's switch"
    for last in (17, 15):
        print("Lambert's fraction cut after %d: relative error %.2g at pi/4" % (last, lambert_error(PI / 4, last)))

    top = float(PI * D("0.49"))  # 0.49 pi rounded to a double
    beyond = float(PI * 3 / 4)
    small_first, small_last = 1e-6, 0.01
    small_stride = (bits_of_double(small_last) - bits_of_double(small_first)) // 2 ** 20
    below, above = (double_from_bits(bits_of_double(pi_over_4) + d) for d in (-2 ** 20, 2 ** 20))

    with tempfile.TemporaryDirectory() as directory:
        program = build_measuring_program(directory)
        start = time.monotonic()
        measure_set(program, "even", "tangent-even", float.hex(0.0), float.hex(top), 2 ** 24)
        measure_set(program, "small", "tangent-bits", float.hex(small_first), float.hex(small_last), small_stride)
        measure_set(program, "switch", "tangent-bits", float.hex(below), float.hex(above), 1)
        measure_set(program, "beyond", "tangent-even", float.hex(top), float.hex(beyond), 2 ** 22)
        pole = float(PI / 2)
        error, result, exact = confirmed_error(program, pole, check_reference=False)
        print("pole    tangentOf (%s) = %.17g, true %.17g, %.4f ulp" % (float.hex(pole), result, exact, error))
        print("measured in %.0f s" % (time.monotonic() - start))


if __name__ == "__main__":
    main()
