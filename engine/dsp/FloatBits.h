#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

/** The bits of a float or a double, and a float or a double from its bits: the measuring and
    testing code steps through floats by their bit patterns. */
namespace FloatBits
{
template <typename Float>
using BitsOf = std::conditional_t<sizeof (Float) == 4, std::uint32_t, std::uint64_t>;

template <typename Float>
BitsOf<Float> of (Float x) noexcept
{
    static_assert (std::is_floating_point_v<Float> && (sizeof (Float) == 4 || sizeof (Float) == 8));
    BitsOf<Float> bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

template <typename Float>
Float from (BitsOf<Float> bits) noexcept
{
    static_assert (std::is_floating_point_v<Float> && (sizeof (Float) == 4 || sizeof (Float) == 8));
    Float x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}
} // namespace FloatBits
