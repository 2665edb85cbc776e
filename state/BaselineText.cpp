#include "state/BaselineText.h"
#include "state/XmlInputGuard.h"

#include <cmath>

namespace
{
constexpr int baselineDecimals = 9;
}

juce::String formatBaseline (const SlotBaselineValues& values)
{
    juce::StringArray pieces;

    for (const auto value : values)
        pieces.add (juce::String (value, baselineDecimals));

    return pieces.joinIntoString (",");
}

bool parseBaseline (const juce::String& text, SlotBaselineValues& out)
{
    juce::StringArray pieces;
    pieces.addTokens (text, ",", "");

    if (pieces.size() < (int) out.size())
        return false;

    // JUCE reads "nan" and "inf" as numbers; like any other piece that is not a number they
    // read as 0, or the slot would compare unequal for ever and write them back at every save.
    for (size_t i = 0; i < out.size(); ++i)
    {
        const auto& piece = pieces[(int) i];
        const auto value = XmlInputGuard::isReadableNumber (piece) ? (float) piece.getDoubleValue() : 0.0f;
        out[i] = std::isfinite (value) ? value : 0.0f;
    }

    return true;
}
