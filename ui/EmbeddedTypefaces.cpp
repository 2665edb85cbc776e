/*
 * Checks the embedded font bytes, turns each font into a typeface once, and builds fonts bound to
 * those typefaces. Each typeface getter keeps its result, null on failure, in a function-local
 * static, so parsing happens on the first call only. loadEmbeddedTypefaces just calls all four
 * getters, and every font factory calls it first. findEmbeddedTypeface maps a font's typeface name
 * to one of the four typefaces.
 */
#include "ui/EmbeddedTypefaces.h"

#include "state/EmbeddedResources.h"
#include "ui/JuceCompat.h"

namespace
{
// Font file headers store their integers big-endian.
juce::uint32 readBigEndian32 (const juce::uint8* bytes)
{
    return ((juce::uint32) bytes[0] << 24) | ((juce::uint32) bytes[1] << 16) | ((juce::uint32) bytes[2] << 8) |
           (juce::uint32) bytes[3];
}

/** True when the bytes start like a TrueType or OpenType font whose tables all lie inside them.
    JUCE 7 on Linux crashes on bytes that FreeType cannot open, so they are checked before JUCE sees
    them; a truncated or foreign resource then fails cleanly. */
bool looksLikeFontFile (const void* data, size_t numBytes)
{
    // The font header before the table records is 12 bytes, and each table record is 16 bytes.
    constexpr size_t headerSize = 12, tableRecordSize = 16;

    if (data == nullptr || numBytes < headerSize)
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (data);
    const auto version = readBigEndian32 (bytes);

    if (version != 0x00010000 && version != 0x74727565 /* true */ && version != 0x4F54544F /* OTTO */)
        return false;

    // The table count is a big-endian 16-bit value, so it is at most 65535 and the size product
    // below cannot overflow.
    const auto numTables = (size_t) ((bytes[4] << 8) | bytes[5]);

    // Rejects a font with no tables, or one whose table records run past the end of the data.
    if (numTables == 0 || headerSize + numTables * tableRecordSize > numBytes)
        return false;

    for (size_t i = 0; i < numTables; ++i)
    {
        const auto* record = bytes + headerSize + i * tableRecordSize;
        // Each record holds the table offset at bytes 8 to 11 and the length at bytes 12 to 15.
        // They are widened to 64 bits so their sum cannot wrap around and slip past the bounds
        // check.
        const auto offset = (juce::uint64) readBigEndian32 (record + 8);
        const auto length = (juce::uint64) readBigEndian32 (record + 12);

        if (offset + length > numBytes)
            return false;
    }

    return true;
}
} // namespace

juce::Typeface::Ptr createEmbeddedTypeface (const void* data, size_t numBytes)
{
    if (!looksLikeFontFile (data, numBytes))
        return {};

    // Only bytes that passed the structural check reach JUCE.
    auto typeface = juce::Typeface::createSystemTypefaceFor (data, numBytes);

    if (typeface == nullptr || typeface->getName().isEmpty())
        return {};

    return typeface;
}

juce::Typeface::Ptr getMontserratMediumTypeface()
{
    // C++ initialises a function-local static once, even with concurrent first calls, so the bytes
    // are parsed at most once.
    static const auto typeface =
        createEmbeddedTypeface (BinaryData::MontserratMedium_ttf, (size_t) BinaryData::MontserratMedium_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getMontserratBoldTypeface()
{
    static const auto typeface =
        createEmbeddedTypeface (BinaryData::MontserratBold_ttf, (size_t) BinaryData::MontserratBold_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getMontserratLightTypeface()
{
    static const auto typeface =
        createEmbeddedTypeface (BinaryData::MontserratLight_ttf, (size_t) BinaryData::MontserratLight_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getJostBlackTypeface()
{
    static const auto typeface =
        createEmbeddedTypeface (BinaryData::JostBlack_ttf, (size_t) BinaryData::JostBlack_ttfSize);
    return typeface;
}

void loadEmbeddedTypefaces()
{
    getMontserratMediumTypeface();
    getMontserratLightTypeface();
    getMontserratBoldTypeface();
    getJostBlackTypeface();
}

const juce::String& getMontserratFamilyName()
{
    static const juce::String name ("Montserrat");
    return name;
}

const juce::String& getMontserratLightFamilyName()
{
    static const juce::String name ("Montserrat Light");
    return name;
}

const juce::String& getJostFamilyName()
{
    static const juce::String name ("Jost");
    return name;
}

juce::Typeface::Ptr findEmbeddedTypeface (const juce::Font& font)
{
    loadEmbeddedTypefaces();

    const auto name = font.getTypefaceName().toLowerCase();

    if (name.contains ("montserrat"))
    {
        // Light is checked before bold, so a bold font named "Montserrat Light" still gets the
        // Light typeface.
        if (name.contains ("light"))
            return getMontserratLightTypeface();

        return font.isBold() ? getMontserratBoldTypeface() : getMontserratMediumTypeface();
    }

    if (name.contains ("jost"))
        return getJostBlackTypeface();

    // Unknown names, and fonts with no name, fall back to Montserrat Medium.
    return getMontserratMediumTypeface();
}

juce::Font getMontserratBoldFontWithFallback (float height)
{
    loadEmbeddedTypefaces();
    return JuceCompat::makeFont (getMontserratFamilyName(), height, juce::Font::bold, getMontserratBoldTypeface(),
                                 true);
}

juce::Font getMontserratLightFontWithFallback (float height)
{
    loadEmbeddedTypefaces();
    return JuceCompat::makeFont (getMontserratLightFamilyName(), height, juce::Font::plain,
                                 getMontserratLightTypeface(), true);
}

juce::Font getMontserratMediumFontWithFallback (float height)
{
    loadEmbeddedTypefaces();
    return JuceCompat::makeFont (getMontserratFamilyName(), height, juce::Font::plain, getMontserratMediumTypeface(),
                                 true);
}

juce::Font getJostFont (float height)
{
    loadEmbeddedTypefaces();
    return JuceCompat::makeFont (getJostFamilyName(), height, juce::Font::plain, getJostBlackTypeface(), false);
}

juce::Font getMontserratBoldFont (float height)
{
    loadEmbeddedTypefaces();
    return JuceCompat::makeFont (getMontserratFamilyName(), height, juce::Font::bold, getMontserratBoldTypeface(),
                                 false);
}

juce::Font getMontserratMediumFont (float height)
{
    loadEmbeddedTypefaces();
    return JuceCompat::makeFont (getMontserratFamilyName(), height, juce::Font::plain, getMontserratMediumTypeface(),
                                 false);
}
