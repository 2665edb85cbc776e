#pragma once

#include "ui/HalGlobalLNF.h"

/** The look-and-feel of the editor's menu callouts: the embedded typefaces of HalGlobalLNF, and a
    callout box that draws neither background nor arrow and keeps no border, so only its content,
    which paints its own panel, shows. */
class TransparentCalloutLaf_Global : public HalGlobalLNF
{
public:
    TransparentCalloutLaf_Global() = default;

    void drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                   juce::Image& cachedImage) override;
    int getCallOutBoxBorderSize (const juce::CallOutBox& box) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransparentCalloutLaf_Global)
};
