#pragma once

/** The crossfade at the end of the chain, which carries both the global mix and the bypass. */
namespace GlobalCrossfade
{
/** One sample: the dry sample plus wet times the processed sample's difference from it.

    It gives x = +0 and x = -0 the same bits whatever dry and wet are: x - dry differs between
    the two only for dry = +0 (+0 against -0), where wet times it is a zero of either sign (or the
    same NaN), and +0 plus either zero is +0. So a stage just before it may leave a -0 where it
    would have written +0. */
inline float sample (float dry, float x, float wet) noexcept
{
    return dry + wet * (x - dry);
}
} // namespace GlobalCrossfade
