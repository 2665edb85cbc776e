#pragma once

/** The tangent of x in double precision, for the cut filters' corners: x = pi f / fs with the
    corner f at most 0.49 fs, so x lies in [0, 0.49 pi]. Plain double arithmetic with no library
    call, no table and no fitted coefficient, so every build gives the same bits.

    How: Lambert's continued fraction
        tan y = y / (1 - y^2 / (3 - y^2 / (5 - y^2 / (7 - ...))))
    cut after the denominator 17 and evaluated from the bottom up. Cut there, its relative error
    grows with |y| and is 8.7e-19 (0.008 of the double rounding unit 2^-53) at y = pi/4,
    found with exact decimal arithmetic at 60 digits; cut after 15 it would be 4.5e-16, too much.
    Arguments up to pi/4 are used as they are; above, tan x = 1 / tan (pi/2 - x) = cot y with
    y = pi/2 - x, where pi/2 is split into a double pi2High and the rest pi2Low (from pi at 60
    digits by Machin's formula), and pi2High - x is exact for x in [pi/4, pi]. Writing
    q = y^2 / (3 - ...), the fraction gives tan y = y / (1 - q) and cot y = (1 - q) / y; the
    tangent is summed as y + y q / (1 - q), so the roundings of its small second term (q is at
    most 0.22) weigh little.

    Measured by tools/measure_tangent.py against the true tangent of the double argument (sine
    over cosine summed by their series in 113-bit binary floating point, checked with decimal
    arithmetic at 60 digits where the largest errors lie), in units in the last place of the
    result: over 2^24 + 1 arguments spread evenly over [0, 0.49 pi], at most 1.36 for x up to
    pi/4 (1.3577 at 0.78476) and at most 2.1 above it (2.0951 at 1.06734; the rounding of y and of
    the final division add to the fraction's own); over 2^20 + 1 arguments from 1e-6 to 0.01
    spread evenly in their bit patterns (nearly evenly in the logarithm), at most 0.5001; over
    every double within 2^20 steps of the switch at pi/4, at most 0.56 below it and 0.73 above;
    relative error at most 3.4e-16. On none of those arguments did its float differ from the
    correctly rounded float of the true tangent; it can only where that tangent lies within a
    couple of double units of halfway between two floats.

    Outside [0, 0.49 pi]: a negative x gives -tangentOf (-x). Up to 3 pi/4 the reduced argument
    stays within pi/4 and the error stays below 2.2 units (2.1334 at 2.07256, measured as above
    on 2^22 + 1 arguments spread evenly from 0.49 pi, leaving out 1e-9 either side of the pole);
    the double nearest pi/2 gives 1.633123935319537e16, the true value. Beyond 3 pi/4 there is no
    reduction by pi and the error grows quickly; infinities and NaN give NaN.
*/
inline double tangentOf (double x) noexcept
{
    if (x < 0.0)
        return -tangentOf (-x);

    constexpr double pi2High = 0x1.921fb54442d18p+0;  // pi/2 rounded to a double
    constexpr double pi2Low = 0x1.1a62633145c07p-54; // pi/2 - pi2High rounded to a double
    constexpr double piOver4 = 0x1.921fb54442d18p-1;

    const auto reflected = x > piOver4;
    const auto y = reflected ? (pi2High - x) + pi2Low : x;
    const auto t = y * y;

    auto d = 17.0;
    d = 15.0 - t / d;
    d = 13.0 - t / d;
    d = 11.0 - t / d;
    d = 9.0 - t / d;
    d = 7.0 - t / d;
    d = 5.0 - t / d;
    d = 3.0 - t / d;
    const auto q = t / d;
    const auto oneMinusQ = 1.0 - q;

    return reflected ? oneMinusQ / y : y + y * q / oneMinusQ;
}
