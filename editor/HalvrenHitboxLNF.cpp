/*
 * Paints the logo hit area's hover veil and suppresses all button text. The veil's strength comes
 * from the hit area's own hoverAlpha fade, or from the highlight and pressed flags for any other
 * button.
 */
#include "editor/HalvrenHitboxLNF.h"

#include "editor/LogoPanelToggleHitboxButton.h"

namespace
{
const juce::Colour veilColour{0xFF1C1C1C};
constexpr float veilOpacity = 0.8f;
constexpr float veilCornerSize = 12.0f;
constexpr float invisibleBelow = 0.001f;
} // namespace

HalvrenHitboxLNF::~HalvrenHitboxLNF() = default;

void HalvrenHitboxLNF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    float strength = 0.0f;

    // Only the hit area fades smoothly; other buttons switch between no veil and the full veil.
    if (auto* hitbox = dynamic_cast<LogoPanelToggleHitboxButton*> (&button))
        strength = hitbox->hoverAlpha;
    else
        strength = (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown) ? 1.0f : 0.0f;

    // At rest nothing at all is drawn, so the logo of the background picture shows untouched.
    if (strength <= invisibleBelow)
        return;

    // Strength is capped at 1, so opacity never passes 0.8; hoverAlpha 0.5 gives alpha 0.4.
    g.setColour (veilColour.withAlpha (veilOpacity * juce::jmin (strength, 1.0f)));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) button.getWidth(), (float) button.getHeight(), veilCornerSize);
}

// Left empty so no button drawn with this look shows its text.
void HalvrenHitboxLNF::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
