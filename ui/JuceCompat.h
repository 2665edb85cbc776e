#pragma once

#include <juce_graphics/juce_graphics.h>

/** The few places where JUCE 7 and JUCE 8 differ for our widgets, kept in one spot so that the rest
    of ui/ reads the same on both.

    JUCE 8 describes a font by FontOptions (name, height, style, bound typeface, fallback switch);
    JUCE 7 has no FontOptions and no per-font fallback switch, so a font is either bound to a
    typeface at construction or found later by its name and style.
*/
namespace JuceCompat
{
/** Makes a font of the given height from a typeface name and style flags, bound to typeface when
    it is not null (the name then comes from the typeface) and found by name otherwise.

    withFallback only has an effect on JUCE 8: JUCE 7 fonts always use the global fallback.
*/
inline juce::Font makeFont (const juce::String& typefaceName, float height, int styleFlags,
                            const juce::Typeface::Ptr& typeface, bool withFallback)
{
#if JUCE_MAJOR_VERSION >= 8
    auto options = juce::FontOptions (typefaceName, height, styleFlags);

    if (typeface != nullptr)
        options = options.withTypeface (typeface);

    return juce::Font (options.withFallbackEnabled (withFallback));
#else
    juce::ignoreUnused (withFallback);

    if (typeface != nullptr)
        return juce::Font (typeface).withHeight (height);

    return juce::Font (typefaceName, height, styleFlags);
#endif
}
} // namespace JuceCompat
