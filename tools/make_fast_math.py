#!/usr/bin/env python3
"""Fits the coefficients of the renderer's own math functions and writes them as a C++ header.

    engine/dsp/FastMathCoefficients.h   the polynomials of log10Of, powerOfTen and VectorTanh,
                                        log10Of's table of reciprocals and their logarithms, and
                                        powerOfTen's table of powers of two

The fitting needs only Python's standard library: every function is summed from its Taylor
series in decimal arithmetic at 60 significant digits, the polynomials are fitted by the Remez
exchange in the same arithmetic (the linear systems solved exactly enough at that precision), and
the coefficients are rounded to the precision the C++ code evaluates them in (double for log10Of and
powerOfTen, float for the tanh). powerOfTen's table holds 2^(j/32) for j = 0 ... 31, each computed
here as e^((j/32) ln 2) in the same 60-digit arithmetic and rounded to the nearest double (Python's
float () of a Decimal rounds correctly), written as the double's bits less j 2^47; the script
measures each entry's error in double ulps against the 60-digit value and writes the largest into
the header. log10Of's table splits the reduced argument m (x = 2^k m, m in
[0.7109375, 1.421875)) by the top 5 bits of its pattern into 32 slices; for each, g_j is 1 over the
slice's centre rounded to a multiple of 2^-24 (exactly 1 for the slice around 1, whose centre 1 is
by the choice of the range's start), so that m g_j has at most 49 significant bits and
r = m g_j - 1 is exact in double precision; log10 (1 / g_j) is computed as -ln (g_j) / ln 10 in
the 60-digit arithmetic and rounded to double, its error measured like powerOfTen's entries. The
range of r over all slices, computed exactly from the slices' first and last floats, is where P,
of degree 4, is fitted to log10 (1 + r) / r (its series (1 / ln 10) sum (-r)^(n-1) / n).

The errors are measured on every float of each function's range: log10Of on every positive finite
float, powerOfTen on every float from -50 to 40, the tanh on every float from 0 to 10 (its
negative arguments give the same bits with the sign set, and from 10 on it gives 1). The script
builds tools/measure_math_error.cpp with a C++ compiler (CXX, else c++) against the header it has
composed, contraction off as in the engine's build; that program runs the engine's own code
(Log10.h, PowerOfTen.h, VectorTanh.cpp) on all of them, on every core (QUORVEL_MEASURE_THREADS sets
how many), against references in long double, and reports each interval's largest error and where
it lies. There the script runs the C++ steps again itself, operation by operation in their
precision (Python floats are IEEE doubles; float results are rounded to single precision after
every operation, which gives the single-precision result for +, -, *, /), checks that they give the
program's bits and that the program's reference agrees with the 60-digit value, and writes that
error, rounded up to four decimals, into the header. The engine tests measure the functions again
on the built code. The script's own run of powerOfTen's steps on a sample is kept in the header as
a checksum, which the engine tests compare with the built code's.

Run from the repository root: python3 tools/make_fast_math.py (with --checkpoints it prints the
exact values the engine tests hold instead).
"""

import decimal
import math
import os
import pathlib
import re
import shlex
import struct
import subprocess
import tempfile
import textwrap
import time
from decimal import Decimal as D

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUTPUT = ROOT / "engine" / "dsp" / "FastMathCoefficients.h"

decimal.getcontext().prec = 60
EPSILON = D(10) ** -70
LN2 = D(2).ln()
LN10 = D(10).ln()

# ---------------------------------------------------------------------------------------------
# Rounding and single-precision arithmetic


def f32(x):
    """x rounded to the nearest float (ties to even), as a Python float; infinity beyond the floats."""
    try:
        return struct.unpack("<f", struct.pack("<f", float(x)))[0]
    except OverflowError:  # struct refuses what rounds to infinity
        return math.copysign(math.inf, x)


def float_from_bits(bits):
    return struct.unpack("<f", struct.pack("<I", bits))[0]


def bits_of_float(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


def double_from_bits(bits):
    return struct.unpack("<d", struct.pack("<Q", bits))[0]


def ulp_of(reference):
    """The spacing of floats at the exact value reference (a Decimal)."""
    magnitude = abs(reference)
    if magnitude < D(2) ** -126:
        return D(2) ** -149
    exponent = math.frexp(float(magnitude))[1] - 1  # 2^exponent <= magnitude < 2^(exponent + 1)
    if D(2) ** exponent > magnitude:  # float () rounded up to the next power of two
        exponent -= 1
    return D(2) ** (exponent - 23)


def ulp_error(result, reference):
    return float(abs(D(result) - reference) / ulp_of(reference))


# ---------------------------------------------------------------------------------------------
# The functions, from their series


def series(terms):
    """Sums the terms a generator gives until they fall below EPSILON."""
    total = D(0)
    for term in terms:
        total += term
        if abs(term) < EPSILON:
            return total
    raise AssertionError("series did not converge")


def exp2_polynomial_target(r):
    """(2^r - 1) / r: sum (ln 2)^n r^(n-1) / n!."""
    def terms():
        term = LN2
        n = 1
        while True:
            yield term
            n += 1
            term = term * LN2 * r / n
    return series(terms())


def exp_polynomial_target(r):
    """(e^r - 1 - r) / r^2: sum r^(n-2) / n! from n = 2."""
    def terms():
        term = D(1) / 2
        n = 2
        while True:
            yield term
            n += 1
            term = term * r / n
    return series(terms())


def cosh_sqrt(t):
    """cosh (sqrt t): sum t^n / (2n)!."""
    def terms():
        term = D(1)
        n = 0
        while True:
            yield term
            n += 1
            term = term * t / ((2 * n - 1) * (2 * n))
    return series(terms())


def tanh_polynomial_target(t):
    """(tanh (a) - a) / a^3 for t = a^2. sinh - a cosh = -sum 2n a^(2n+1) / (2n+1)! from n = 1, so the
    quotient comes without cancellation."""
    def terms():
        term = D(1) / 6  # t^(n-1) / (2n+1)! at n = 1
        n = 1
        while True:
            yield -2 * n * term
            n += 1
            term = term * t / ((2 * n) * (2 * n + 1))
    return series(terms()) / cosh_sqrt(t)


def exact_log10(x):
    return D(x).ln() / LN10


def exact_power_of_ten(y):
    return (D(y) * LN10).exp()


def exact_tanh(x):
    x = D(x)
    if x == 0:
        return x
    if abs(x) < D("0.5"):
        return x + x * x * x * tanh_polynomial_target(x * x)
    e = (-2 * abs(x)).exp()
    value = (1 - e) / (1 + e)
    return value if x > 0 else -value


# ---------------------------------------------------------------------------------------------
# Remez exchange


def solve(matrix, rhs):
    """Gaussian elimination with partial pivoting in decimal arithmetic."""
    n = len(rhs)
    a = [row[:] + [rhs[i]] for i, row in enumerate(matrix)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(a[r][col]))
        a[col], a[pivot] = a[pivot], a[col]
        for r in range(col + 1, n):
            factor = a[r][col] / a[col][col]
            for c in range(col, n + 1):
                a[r][c] -= factor * a[col][c]
    x = [D(0)] * n
    for r in range(n - 1, -1, -1):
        x[r] = (a[r][n] - sum(a[r][c] * x[c] for c in range(r + 1, n))) / a[r][r]
    return x


def evaluate(coefficients, x):
    total = D(0)
    for c in reversed(coefficients):
        total = total * x + c
    return total


def remez(target, low, high, degree, grid_size=2000, iterations=30):
    """The polynomial of the given degree with the least largest relative error against target
    on [low, high]; returns its coefficients (constant first) and that error."""
    low, high = D(low), D(high)
    half, mid = (high - low) / 2, (high + low) / 2
    count = degree + 2

    def cheb(k, points):
        return mid - half * D(math.cos(math.pi * k / (points - 1)))

    grid = [cheb(k, grid_size) for k in range(grid_size)]
    grid[0], grid[-1] = low, high
    cache = {}

    def f(x):
        if x not in cache:
            cache[x] = target(x)
        return cache[x]

    reference = [cheb(k, count) for k in range(count)]
    reference[0], reference[-1] = low, high

    for _ in range(iterations):
        matrix = [[x ** j if j else D(1) for j in range(degree + 1)] + [(-1) ** i * f(x)] for i, x in enumerate(reference)]
        solution = solve(matrix, [f(x) for x in reference])
        coefficients, levelled = solution[:-1], abs(solution[-1])

        def error(x):
            return (evaluate(coefficients, x) - f(x)) / f(x)

        values = [error(x) for x in grid]
        # The extreme of every run of one sign, then refined by golden-section search.
        extremes = []
        start = 0
        for k in range(1, grid_size + 1):
            if k == grid_size or (values[k] > 0) != (values[start] > 0):
                best = max(range(start, k), key=lambda j: abs(values[j]))
                extremes.append(best)
                start = k
        while len(extremes) > count:
            if abs(values[extremes[0]]) < abs(values[extremes[-1]]):
                extremes.pop(0)
            else:
                extremes.pop()
        if len(extremes) < count:
            raise AssertionError("Remez: too few alternations")

        new_reference = []
        for j in extremes:
            a, b = grid[max(j - 1, 0)], grid[min(j + 1, grid_size - 1)]
            g = (D(5).sqrt() - 1) / 2
            for _ in range(40):
                c, d = b - g * (b - a), a + g * (b - a)
                if abs(error(c)) > abs(error(d)):
                    b = d
                else:
                    a = c
            x = (a + b) / 2
            best = max([x, grid[j]], key=lambda y: abs(error(y)))
            new_reference.append(best)
        reference = new_reference
        largest = max(abs(error(x)) for x in reference)
        if largest - levelled <= levelled * D("1e-6"):
            break

    largest = max(max(abs(error(x)) for x in grid), largest)
    return coefficients, float(largest)


# ---------------------------------------------------------------------------------------------
# log10Of, table-driven: x = 2^k m with m in [LOG10_M_LOW, 2 LOG10_M_LOW); the bit patterns of
# that range fall into 32 slices of 2^18 patterns (j the slice), and each slice has a centre c_j
# whose reciprocal g_j is a short number: r = m g_j - 1 is then exact in double precision, and
# log10 (x) = k log10 (2) + log10 (c_j) + r P (r) with log10 (c_j) = -log10 (g_j) from the table
# and P a polynomial fitted to log10 (1 + r) / r.

LOG10_TABLE_BITS = 5
LOG10_TABLE_SIZE = 1 << LOG10_TABLE_BITS
LOG10_SLICE_SHIFT = 23 - LOG10_TABLE_BITS
# 1.0 sits in the middle of its slice: 18.5 slices of 2^18 patterns below it.
LOG10_REDUCTION_BASE = 0x3F800000 - (37 << (LOG10_SLICE_SHIFT - 1))  # 0x3f360000, 0.7109375
LOG10_DEGREE = 4
LOG10_INVERSE_BITS = 24  # g_j to 2^-24: at most 25 significant bits, m g_j at most 49


def log10_table():
    """g_j, the reciprocal of the centre of slice j rounded to a multiple of 2^-24 (1 exactly for
    the slice that holds 1, so that log10Of (1) is 0), log10 (1 / g_j) rounded to double, the
    largest error of those in double ulps, and the range of r = m g_j - 1 over every slice."""
    inverses, logs, worst = [], [], 0.0
    r_low, r_high = D(0), D(0)
    one_slice = ((0x3F800000 - LOG10_REDUCTION_BASE) >> LOG10_SLICE_SHIFT)
    for j in range(LOG10_TABLE_SIZE):
        first = D(float_from_bits(LOG10_REDUCTION_BASE + (j << LOG10_SLICE_SHIFT)))
        last = D(float_from_bits(LOG10_REDUCTION_BASE + ((j + 1) << LOG10_SLICE_SHIFT) - 1))
        if j == one_slice:
            g = D(1)
        else:
            g = D(round(2 / (first + last) * 2 ** LOG10_INVERSE_BITS)) / 2 ** LOG10_INVERSE_BITS
        assert float(g) == g
        exact = -(g.ln() / LN10)
        entry = float(exact)
        if entry != 0.0:
            ulp = D(2) ** (math.frexp(entry)[1] - 53)
            worst = max(worst, float(abs(D(entry) - exact) / ulp))
        inverses.append(float(g))
        logs.append(entry)
        r_low, r_high = min(r_low, first * g - 1), max(r_high, last * g - 1)
    return inverses, logs, worst, r_low, r_high


def log10_polynomial_target(r):
    """log10 (1 + r) / r: (1 / ln 10) sum (-r)^(n-1) / n."""
    def terms():
        power = D(1)
        n = 1
        while True:
            yield power / n
            power *= -r
            n += 1
    return series(terms()) / LN10


def log10_steps(bits, shift, c):
    """log10Of's double-precision steps for the bits of a positive normal float."""
    offset = (bits - LOG10_REDUCTION_BASE) & 0xFFFFFFFF
    k = (offset ^ 0x80000000) - 0x80000000 >> 23
    j = (offset >> LOG10_SLICE_SHIFT) & (LOG10_TABLE_SIZE - 1)
    m = float_from_bits((bits - (k << 23)) & 0xFFFFFFFF)
    r = m * c["inverse"][j] - 1.0
    high = (k + shift) * c["log10Of2"] + c["log10OfCentre"][j]
    r2 = r * r
    p = ((c["c0"] + r * c["c1"]) + r2 * (c["c2"] + r * c["c3"])) + (r2 * r2) * c["c4"]
    return f32(high + r * p)


# ---------------------------------------------------------------------------------------------
# powerOfTen: 10^y = 2^x with x = y log2 (10). 32 x = 32 k + j + u with 32 k + j the nearest integer,
# j in [0, 32), |u| <= 1/2; 2^x = 2^k T[j] 2^(u/32) with T[j] = 2^(j/32) from the table and
# 2^(u/32) = 1 + u Q (u), Q of degree 2 (a cubic in u). The clamp to [-50, 40] keeps 2^k T[j] a
# normal double (k from -167 to 132) and changes no float result.

POWER_TABLE_BITS = 5
POWER_TABLE_SIZE = 1 << POWER_TABLE_BITS
POWER_DEGREE = 2
POWER_LOW, POWER_HIGH = -50.0, 40.0


def power_of_ten_steps(y, c):
    # NaN fails both tests and goes through unchanged; with its low bits zero it picks table
    # entry 0 and adds nothing to the exponent, and comes out as itself.
    clamped = POWER_LOW if y < POWER_LOW else y
    clamped = POWER_HIGH if clamped > POWER_HIGH else clamped
    scaled = clamped * c["log2Of10TimesTableSize"]
    shifted = scaled + c["roundingShift"]
    u = scaled - (shifted - c["roundingShift"])  # exact
    bits = struct.unpack("<Q", struct.pack("<d", shifted))[0]
    scale_bits = (c["tableBits"][bits & (POWER_TABLE_SIZE - 1)] + (bits << (52 - POWER_TABLE_BITS))) & 0xFFFFFFFFFFFFFFFF
    scale = double_from_bits(scale_bits)
    q = c["c2"]
    for name in ("c1", "c0"):
        q = q * u + c[name]
    return f32(scale + scale * (u * q))


def power_table():
    """2^(j/32) rounded to the nearest double, and the largest error of an entry in double ulps."""
    table, worst = [], 0.0
    for j in range(POWER_TABLE_SIZE):
        exact = (D(j) / POWER_TABLE_SIZE * LN2).exp()
        entry = float(exact)
        ulp = D(2) ** (math.frexp(entry)[1] - 53)
        worst = max(worst, float(abs(D(entry) - exact) / ulp))
        table.append(entry)
    assert worst <= 0.5
    return table, worst


# ---------------------------------------------------------------------------------------------
# VectorTanh, in single precision: below the threshold a, tanh (a) = a + a t P (t) with t = a^2;
# from it on 1 - 2 / (e^(2a) + 1), with e^(2a) = 2^n e^r, 2a = n ln 2 + r, e^r = 1 + r + r^2 Q (r).

TANH_THRESHOLD = 0.5625
TANH_DEGREE = 4
TANH_EXP_DEGREE = 4
TANH_CLAMP = 10.0


def tanh_steps(x, c):
    a = abs(x)
    a = a if a < TANH_CLAMP else TANH_CLAMP
    t = f32(a * a)
    p = c["p4"]
    for name in ("p3", "p2", "p1", "p0"):
        p = f32(f32(p * t) + c[name])
    small = f32(a + f32(a * f32(t * p)))

    z = f32(a + a)
    n = f32(f32(f32(z * c["invLn2"]) + c["roundingShift"]) - c["roundingShift"])
    r = f32(f32(z - f32(n * c["ln2High"])) - f32(n * c["ln2Low"]))
    q = c["q4"]
    for name in ("q3", "q2", "q1", "q0"):
        q = f32(f32(q * r) + c[name])
    er = f32(1.0 + f32(r + f32(f32(r * r) * q)))
    e = float_from_bits(bits_of_float(er) + (int(n) << 23))
    large = f32(1.0 - f32(2.0 / f32(e + 1.0)))

    result = small if a < TANH_THRESHOLD else large
    return result if x >= 0 else -result


# ---------------------------------------------------------------------------------------------


def hex_double(value):
    return re.sub(r"\.?0+p", "p", float.hex(value))


def hex_float(value):
    assert f32(value) == value
    return hex_double(value) + "f"


def sampled_bits(first, last, count):
    step = max(1, (last - first) // count)
    return range(first, last, step)


def at_most(error):
    """An error rounded up to four decimals, as the header states it."""
    return "%.4f" % (math.ceil(error * 10000) / 10000)


def where(x):
    return "%.9g (%s)" % (x, hex_double(x))


# ---------------------------------------------------------------------------------------------
# Measuring: tools/measure_math_error.cpp, built here against the header just composed, runs the
# engine's own code on every float of the intervals below and compares it with references in
# long double; at the largest error of each interval the script runs the steps again here and
# computes the error anew against the 60-digit value.

MEASURE_SOURCE = ROOT / "tools" / "measure_math_error.cpp"

# (what, first, last bit pattern, both included)
LOG10_INTERVALS = [("on the denormals", 0x00000001, 0x007FFFFF), ("on the normal floats", 0x00800000, 0x7F7FFFFF)]
POWER_INTERVALS = [("from 0 to 40", 0x00000000, bits_of_float(POWER_HIGH)),
                   ("from -0 to -50", 0x80000000, bits_of_float(POWER_LOW))]
TANH_INTERVALS = [("below %g" % TANH_THRESHOLD, 0x00000000, bits_of_float(TANH_THRESHOLD) - 1),
                  ("from %g to %g" % (TANH_THRESHOLD, TANH_CLAMP), bits_of_float(TANH_THRESHOLD),
                   bits_of_float(TANH_CLAMP))]


def build_measuring_program(directory, header_text=None):
    """Compiles the measuring program into directory, with header_text as
    engine/dsp/FastMathCoefficients.h (the repository's own header when None), contraction off
    as in the engine's build; returns the program's path. The compiler is CXX's, c++ by default."""
    directory = pathlib.Path(directory)
    include = []
    if header_text is not None:
        (directory / "engine" / "dsp").mkdir(parents=True, exist_ok=True)
        (directory / "engine" / "dsp" / "FastMathCoefficients.h").write_text(header_text)
        include = ["-I", str(directory)]  # found before the repository's own header
    program = directory / "measure_math_error"
    compiler = shlex.split(os.environ.get("CXX", "c++"))
    subprocess.run(compiler + ["-std=c++17", "-O2", "-ffp-contract=off", "-pthread"] + include
                   + ["-I", str(ROOT), str(MEASURE_SOURCE), str(ROOT / "engine" / "dsp" / "VectorTanh.cpp"),
                      "-o", str(program)], check=True)
    return program


def measure(program, function, first, last):
    """The measuring program's figures for function over the bit patterns first ... last."""
    command = [str(program), function, "%08x" % first, "%08x" % last]
    w = subprocess.run(command, check=True, capture_output=True, text=True).stdout.split()
    # count N largest E at BITS result BITS reference HIGH LOW above N FIRST LAST wrong N FIRST
    assert w[0::2][:5] == ["count", "largest", "at", "result", "reference"], w
    return {"count": int(w[1]), "largest": float(w[3]), "argument": int(w[5], 16), "result": int(w[7], 16),
            "reference": D(float.fromhex(w[9])) + D(float.fromhex(w[10])), "above": int(w[12]),
            "wrong": int(w[16]), "first wrong": int(w[17], 16)}


def confirmed_largest(what, figures, steps, exact):
    """The largest error the program found, computed again here: the script's own run of the steps
    must give the program's bits, and the program's reference must agree with the 60-digit value
    to a hundred-millionth of an ulp."""
    assert figures["wrong"] == 0, "%s: %d wrong results, the first at %s" % (
        what, figures["wrong"], where(float_from_bits(figures["first wrong"])))
    x = float_from_bits(figures["argument"])
    result = steps(x)
    assert bits_of_float(result) == figures["result"], (what, x, result)
    reference = exact(x)
    assert abs(figures["reference"] - reference) <= ulp_of(reference) * D("1e-8"), (what, x)
    error = ulp_error(result, reference)
    assert abs(error - figures["largest"]) <= 1e-8, (what, x, error, figures["largest"])
    return error, x


def measure_intervals(program, function, intervals, steps, exact):
    """[(what, largest error, where)] for each interval."""
    rows = []
    for what, first, last in intervals:
        start = time.monotonic()
        figures = measure(program, function, first, last)
        error, x = confirmed_largest(what, figures, steps, exact)
        print("%s, %s: %d floats, at most %.6f ulp at %s (%.0f s)"
              % (function, what, figures["count"], error, where(x), time.monotonic() - start))
        rows.append((what, error, x))
    return rows


def measured(scope, rows):
    """The comment's sentence on the measurement: the largest error over all the rows, where it
    lies, and each other row's largest."""
    largest = max(rows, key=lambda row: row[1])
    text = "Measured on %s: at most %s ulp, at %s" % (scope, at_most(largest[1]), where(largest[2]))
    for what, error, x in rows:
        if (what, error, x) != largest:
            text += "; %s at most %s ulp, at %s" % (what, at_most(error), where(x))
    return "\n".join(textwrap.wrap(text + ".", 96, initial_indent="    ", subsequent_indent="    ")) + "\n"


def largest_error(rows):
    return at_most(max(error for _, error, _ in rows))


def log10_of(x, c):
    """log10Of's steps for a positive finite float, denormals scaled by 2^32 first."""
    if x < 2.0 ** -126:
        return log10_steps(bits_of_float(f32(x * 2.0 ** 32)), -32, c)
    return log10_steps(bits_of_float(x), 0, c)


def main():
    # log10Of
    log10_inverses, log10_logs, log10_table_worst, r_low, r_high = log10_table()
    log10_fit, log10_fit_error = remez(log10_polynomial_target, r_low * D("1.0001"), r_high * D("1.0001"), LOG10_DEGREE)
    log10_c = {"c%d" % i: float(v) for i, v in enumerate(log10_fit)}
    log10_c["log10Of2"] = float(D(2).ln() / LN10)
    log10_c["inverse"] = log10_inverses
    log10_c["log10OfCentre"] = log10_logs
    print("log10: table %.4f double ulp, r in [%.6f, %.6f], fit %.3g"
          % (log10_table_worst, r_low, r_high, log10_fit_error))

    # powerOfTen
    power_fit, power_fit_error = remez(lambda u: exp2_polynomial_target(u / POWER_TABLE_SIZE) / POWER_TABLE_SIZE,
                                       D("-0.5"), D("0.5"), POWER_DEGREE)
    power_c = {"c%d" % i: float(v) for i, v in enumerate(power_fit)}
    power_table_values, power_table_worst = power_table()
    power_c["tableBits"] = [(struct.unpack("<Q", struct.pack("<d", v))[0] - (j << (52 - POWER_TABLE_BITS))) & 0xFFFFFFFFFFFFFFFF
                            for j, v in enumerate(power_table_values)]
    power_c["log2Of10TimesTableSize"] = float(LN10 / LN2 * POWER_TABLE_SIZE)
    power_c["roundingShift"] = float.fromhex("0x1.8p52")
    # The script's own run of the steps on about 70000 floats from 0 to 40 and as many from 0 to -50
    # (equal steps of the bit pattern), kept as a checksum (FNV-1a, 64 bits, over the results' bits in sample order) that
    # the engine tests compare with the built code's.
    power_checksum = 0xCBF29CE484222325
    power_samples = list(sampled_bits(0x00000000, bits_of_float(POWER_HIGH) + 1, 70000))
    power_samples += list(sampled_bits(0x80000000, bits_of_float(POWER_LOW) + 1, 70000))
    for bits in power_samples:
        for byte in struct.pack("<f", power_of_ten_steps(float_from_bits(bits), power_c)):
            power_checksum = ((power_checksum ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    print("power of ten: table %.4f double ulp, fit %.3g" % (power_table_worst, power_fit_error))

    # VectorTanh
    tanh_fit, tanh_fit_error = remez(tanh_polynomial_target, 0, D(TANH_THRESHOLD) ** 2, TANH_DEGREE)
    tanh_c = {"p%d" % i: f32(v) for i, v in enumerate(tanh_fit)}
    r_max = LN2 / 2 * D("1.001")
    exp_fit, exp_fit_error = remez(exp_polynomial_target, -r_max, r_max, TANH_EXP_DEGREE)
    tanh_c.update({"q%d" % i: f32(v) for i, v in enumerate(exp_fit)})
    # ln 2 to 18 fraction bits (it lies in [0.5, 1): 18 significant bits), so n ln2High is exact for n < 64.
    ln2_high = math.ldexp(round(float(LN2) * 2 ** 18), -18)
    tanh_c["ln2High"] = ln2_high
    tanh_c["ln2Low"] = f32(LN2 - D(ln2_high))
    tanh_c["invLn2"] = f32(1 / LN2)
    tanh_c["roundingShift"] = float.fromhex("0x1.8p23")
    print("tanh: fit %.3g / exp fit %.3g" % (tanh_fit_error, exp_fit_error))

    def header(log10_rows, power_rows, tanh_rows):
        return header_text(log10_c, log10_table_worst, r_low, r_high, log10_fit_error, log10_rows,
                           power_c, power_table_worst, power_fit_error, power_rows, power_samples, power_checksum,
                           tanh_c, tanh_fit_error, exp_fit_error, tanh_rows)

    # The measuring program is built against the header with these coefficients (its figures not
    # yet known and not read by the code).
    unknown = [("", 0.0, 1.0)]
    start = time.monotonic()
    with tempfile.TemporaryDirectory() as directory:
        program = build_measuring_program(directory, header(unknown, unknown, unknown))
        log10_rows = measure_intervals(program, "log10", LOG10_INTERVALS, lambda x: log10_of(x, log10_c), exact_log10)
        power_rows = measure_intervals(program, "power", POWER_INTERVALS, lambda y: power_of_ten_steps(y, power_c),
                                       exact_power_of_ten)
        tanh_rows = measure_intervals(program, "tanh", TANH_INTERVALS, lambda x: tanh_steps(x, tanh_c), exact_tanh)
    print("measured in %.0f s" % (time.monotonic() - start))
    OUTPUT.write_text(header(log10_rows, power_rows, tanh_rows))


def header_text(log10_c, log10_table_worst, r_low, r_high, log10_fit_error, log10_rows,
                power_c, power_table_worst, power_fit_error, power_rows, power_samples, power_checksum,
                tanh_c, tanh_fit_error, exp_fit_error, tanh_rows):
    """The header; each *_rows is [(what, largest error, where)], one for each interval measured."""
    out = [HEADER_TEXT]
    out.append("namespace FastMathCoefficients\n{\n")
    out.append("/** log10Of: x = 2^k m with m in [%g, %g); the bit patterns from reductionBase on fall into\n"
               "    %d slices of 2^%d patterns per octave (j the slice). inverse[j] is 1 over slice j's centre,\n"
               "    rounded to a multiple of 2^-%d (1 for the slice that holds 1), so that r = m inverse[j] - 1\n"
               "    is exact in double precision, r in [%.6f, %.6f]; log10OfCentre[j] = -log10 (inverse[j])\n"
               "    rounded to double (%.4f double ulp at most). log10 (x) = k log10Of2 + log10OfCentre[j]\n"
               "    + r P (r), P = c0 + c1 r + ... + c4 r^4 fitted by the Remez exchange to the least\n"
               "    relative error against log10 (1 + r) / r on that range: %.3g.\n"
               % (float_from_bits(LOG10_REDUCTION_BASE), 2 * float_from_bits(LOG10_REDUCTION_BASE), LOG10_TABLE_SIZE,
                  LOG10_SLICE_SHIFT, LOG10_INVERSE_BITS, r_low, r_high, log10_table_worst, log10_fit_error))
    out.append(measured("every positive finite float", log10_rows)[:-1] + " */\nnamespace log10Of\n{\n")
    out.append("inline constexpr std::uint32_t reductionBase = 0x%08x; // %g: 1 in the middle of its slice\n"
               % (LOG10_REDUCTION_BASE, float_from_bits(LOG10_REDUCTION_BASE)))
    out.append("inline constexpr int tableSizeLog2 = %d;\n" % LOG10_TABLE_BITS)
    for name in ("c0", "c1", "c2", "c3", "c4", "log10Of2"):
        out.append("inline constexpr double %s = %s;\n" % (name, hex_double(log10_c[name])))
    for name in ("inverse", "log10OfCentre"):
        out.append("inline constexpr double %s[%d] = {\n" % (name, LOG10_TABLE_SIZE))
        for j in range(0, LOG10_TABLE_SIZE, 4):
            out.append("    " + " ".join("%s," % hex_double(v) for v in log10_c[name][j:j + 4]) + "\n")
        out.append("};\n")
    out.append("inline constexpr double measuredMaxUlp = %s;\n} // namespace log10Of\n\n" % largest_error(log10_rows))

    out.append("/** powerOfTen: 10^y = 2^x, x = y log2 (10); 32 x = 32 k + j + u with 32 k + j the nearest\n"
               "    integer, j in [0, 32) and |u| <= 1/2: 2^x = 2^k 2^(j/32) (1 + u (c0 + c1 u + c2 u^2)), in\n"
               "    double precision. 2^(j/32) is rounded to the nearest double (%.4f double ulp at most) and\n"
               "    kept as its bits less j 2^47 (tableBits), so that adding the rounded 32 x's bits times\n"
               "    2^47 takes j back out and adds k to the exponent. The cubic, fitted by the Remez exchange\n"
               "    to 2^(u/32) on |u| <= 1/2, errs by %.3g relatively.\n"
               % (power_table_worst, power_fit_error))
    out.append(measured("every float from -50 to 40", power_rows))
    out.append("    Where the exact value rounds to infinity the result is infinity, where it rounds to zero\n"
               "    +0. */\nnamespace powerOfTen\n{\n")
    for name in ("c0", "c1", "c2", "log2Of10TimesTableSize", "roundingShift"):
        out.append("inline constexpr double %s = %s;\n" % (name, hex_double(power_c[name])))
    out.append("inline constexpr float low = %s; // 10^-50 rounds to +0 as a float\n" % hex_float(POWER_LOW))
    out.append("inline constexpr float high = %s; // 10^40 rounds to +infinity as a float\n" % hex_float(POWER_HIGH))
    out.append("inline constexpr int tableSizeLog2 = %d;\n" % POWER_TABLE_BITS)
    out.append("inline constexpr std::uint64_t tableBits[%d] = {\n" % POWER_TABLE_SIZE)
    for j in range(0, POWER_TABLE_SIZE, 4):
        out.append("    " + " ".join("0x%016x," % v for v in power_c["tableBits"][j:j + 4]) + "\n")
    out.append("};\n")
    out.append("inline constexpr double measuredMaxUlp = %s;\n" % largest_error(power_rows))
    out.append("// The generator's own run of these steps, operation by operation, on a sample: every\n"
               "// positiveStride-th float from +0 up to 40, then every negativeStride-th from -0 down to -50\n"
               "// (bit patterns, both ends included where the stride meets them), and FNV-1a (64 bits) over\n"
               "// the bytes of the results, little-endian.\n")
    out.append("inline constexpr std::uint32_t positiveStride = %d;\n" % (power_samples[1] - power_samples[0]))
    out.append("inline constexpr std::uint32_t negativeStride = %d;\n" % (power_samples[-1] - power_samples[-2]))
    out.append("inline constexpr std::uint64_t sampleChecksum = 0x%016x;\n" % power_checksum)
    out.append("} // namespace powerOfTen\n\n")

    out.append("/** VectorTanh, in single precision. Below %g: tanh (a) = a + a t (p0 + p1 t + ... + p4 t^4)\n"
               "    with t = a^2, fitted by the Remez exchange to the least relative error on t in\n"
               "    [0, %g]: %.3g. From there on: 1 - 2 / (e^(2a) + 1), e^(2a) = 2^n e^r with\n"
               "    2a = n (ln2High + ln2Low) + r, and e^r = 1 + r + r^2 (q0 + q1 r + ... + q4 r^4) for\n"
               "    |r| <= 1.001 ln 2 / 2, fitted likewise: %.3g.\n"
               % (TANH_THRESHOLD, TANH_THRESHOLD ** 2, tanh_fit_error, exp_fit_error))
    out.append(measured("every float from 0 to %g" % TANH_CLAMP, tanh_rows))
    out.append("    A negative float gives its magnitude's bits with the sign set, and from %g on the result\n"
               "    is 1. */\nnamespace vectorTanh\n{\n" % TANH_CLAMP)
    out.append("inline constexpr float threshold = %s;\n" % hex_float(TANH_THRESHOLD))
    out.append("inline constexpr float clamp = %s; // tanh rounds to 1 from 9.011 on\n" % hex_float(TANH_CLAMP))
    for name in ("p0", "p1", "p2", "p3", "p4", "q0", "q1", "q2", "q3", "q4", "ln2High", "ln2Low", "invLn2",
                 "roundingShift"):
        out.append("inline constexpr float %s = %s;\n" % (name, hex_float(tanh_c[name])))
    out.append("inline constexpr double measuredMaxUlp = %s;\n} // namespace vectorTanh\n" % largest_error(tanh_rows))
    out.append("} // namespace FastMathCoefficients\n")
    return "".join(out)


HEADER_TEXT = """// Generated by tools/make_fast_math.py; edit the script, not this file.
#pragma once

#include <cstdint>

"""

def print_checkpoints():
    """Prints the exact values at a few arguments, rounded to double, as C++ table rows (the engine
    tests hold them)."""
    import sys

    log10_args = [1.0, 10.0, 1e-12, 0.5, 2.0, 0.70710677, 0.70710671, 1.4142135, 0.99999994, 1.0000001,
                  float_from_bits(0x00800000), float_from_bits(0x7F7FFFFF), float_from_bits(0x00000001),
                  float_from_bits(0x00012345), 3.0, 7.25e-6, 123456.78, 0.031622775]
    power_args = [0.0, -1.0, -2.0, -5.0, -0.05, -0.4, -4.99, -8.0, 0.5, 1.0, 3.0, 10.0, -37.5, -44.9, -45.5,
                  38.5, -0.00012345, 1e-9]
    tanh_args = [0.5625, float_from_bits(0x3F0FFFFF), 0.125, 1e-4, 0.3, 0.55, 0.6, 1.0, 1.5, 2.5, 4.0, 7.0, 9.0,
                 9.02, 2.0 ** -20, float_from_bits(0x3F1F0000)]
    for name, args, exact in (("log10", log10_args, exact_log10), ("powerOfTen", power_args, exact_power_of_ten),
                              ("tanh", tanh_args, exact_tanh)):
        sys.stdout.write("// %s\n" % name)
        for x in args:
            x = f32(x)
            sys.stdout.write("{%sf, %s},\n" % (hex_double(x), hex_double(float(exact(x)))))


if __name__ == "__main__":
    import sys

    if sys.argv[1:] == ["--checkpoints"]:
        print_checkpoints()
    else:
        main()
