#include "editor/HalvrenHitboxLNF.h"

HalvrenHitboxLNF::~HalvrenHitboxLNF() = default;

void HalvrenHitboxLNF::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}

void HalvrenHitboxLNF::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
