#include "state/BaselineText.h"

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

    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (float) pieces[(int) i].getDoubleValue();

    return true;
}
