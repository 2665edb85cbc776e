/*
 * Pins the text form of a slot baseline and the choice of default preset key. formatBaseline
 * writes nineteen values as nine-decimal pieces joined by commas, and parseBaseline reads them
 * back. The cases show that parseBaseline rejects fewer than nineteen pieces and leaves its output
 * untouched, ignores pieces past the nineteenth, and reads empty, non-numeric, NaN, infinite or
 * out-of-float-range pieces as 0, while a long zero-padded exponent such as 2e-0000000000001 still
 * reads as 0.2. chooseDefaultPresetKey takes an existence check and a key listing, and prefers
 * Factory/Default, then Default, then the first listed key.
 */
#include "state/BaselineText.h"
#include "state/DefaultPresetKey.h"

#include <gtest/gtest.h>

namespace
{
// Builds count two-decimal pieces rising in steps of 0.01, so numbers (3) gives 0.01,0.02,0.03,
// with a separator other than a comma when one is given.
juce::String numbers (int count, const juce::String& separator = ",")
{
    juce::StringArray pieces;

    for (int i = 0; i < count; ++i)
        pieces.add (juce::String (0.01 * (i + 1), 2));

    return pieces.joinIntoString (separator);
}
} // namespace

TEST (BaselineText, FormatsNineDecimalsJoinedByCommas)
{
    SlotBaselineValues values {};
    values[0] = 0.25f;
    values[1] = 1.0f;
    // This value needs more digits than a float holds, so the 1e-9 tolerance below only passes if
    // the nine printed decimals read back to the very same float.
    values[18] = 0.123456789f;

    const auto text = formatBaseline (values);
    juce::StringArray pieces;
    pieces.addTokens (text, ",", "");

    ASSERT_EQ (pieces.size(), 19);
    EXPECT_EQ (pieces[0], "0.250000000");
    EXPECT_EQ (pieces[1], "1.000000000");
    EXPECT_EQ (pieces[2], "0.000000000");
    EXPECT_FALSE (text.containsChar (' '));

    SlotBaselineValues parsed {};
    ASSERT_TRUE (parseBaseline (text, parsed));

    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR (parsed[i], values[i], 1.0e-9);
}

TEST (BaselineText, ParsingNeedsNineteenPieces)
{
    struct Case
    {
        juce::String text;
        bool accepted;
        float first, third;
    };

    const Case cases[] = {
        { numbers (18), false, 9.0f, 9.0f },
        { numbers (19), true, 0.01f, 0.03f },
        { numbers (20), true, 0.01f, 0.03f },
        { "0.5,," + numbers (17), true, 0.5f, 0.01f },
        { "abc,x,2" + juce::String::repeatedString (",1", 16), true, 0.0f, 2.0f },
        { "", false, 9.0f, 9.0f },
        { numbers (19, ";"), false, 9.0f, 9.0f },
        { "nan,0.5,inf" + juce::String::repeatedString (",1", 16), true, 0.0f, 0.0f },
        { "-inf,0.5,1e300" + juce::String::repeatedString (",1", 16), true, 0.0f, 0.0f },
        { "1e1111111111,0.5,2e-0000000000001" + juce::String::repeatedString (",1", 16), true, 0.0f, 0.2f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text.toStdString());
        SlotBaselineValues out;
        // Filling with 9 shows which entries a call writes: a rejected text must leave the 9s in
        // place, as the rejected cases expect.
        out.fill (9.0f);

        EXPECT_EQ (parseBaseline (c.text, out), c.accepted);
        EXPECT_FLOAT_EQ (out[0], c.first);
        EXPECT_FLOAT_EQ (out[2], c.third);
    }

    SlotBaselineValues out {};
    ASSERT_TRUE (parseBaseline (numbers (19) + ",7,8", out));
    EXPECT_FLOAT_EQ (out[18], 0.19f) << "pieces after the 19th are ignored";
}

TEST (DefaultPresetKey, PrefersFactoryDefaultThenDefaultThenTheFirstKey)
{
    struct Case
    {
        juce::StringArray existing;
        const char* expected;
    };

    const Case cases[] = {
        { { "Default", "Factory/Default", "User/A" }, "Factory/Default" },
        { { "Default", "User/A" }, "Default" },
        { { "Factory/Zed", "User/A" }, "Factory/Zed" },
        { {}, "Factory/Default" },
    };

    for (const auto& c : cases)
    {
        // The first callback answers whether one key exists and the second lists all keys; with an
        // empty listing the choice still falls back to Factory/Default.
        const auto key = chooseDefaultPresetKey ([&] (const juce::String& k) { return c.existing.contains (k); },
                                                 [&] { return c.existing; });
        EXPECT_EQ (key, c.expected);
    }
}
