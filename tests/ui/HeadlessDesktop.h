#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Lets a test put a component "on the desktop" without a real window: the component gets a peer
    that remembers its bounds, draws nowhere and always has the focus. That is enough for keyboard
    focus (which JUCE only gives to components that are showing in a focused window) and works with
    or without a display. */
namespace HeadlessDesktop
{
class HeadlessPeer : public juce::ComponentPeer
{
public:
    HeadlessPeer (juce::Component& owner, int windowStyleFlags) : juce::ComponentPeer (owner, windowStyleFlags) {}

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    using juce::ComponentPeer::globalToLocal;
    using juce::ComponentPeer::localToGlobal;
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return true; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return true; }
    void grabFocus() override {}
    void repaint (const juce::Rectangle<int>&) override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return {"Software Renderer"}; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

private:
    juce::Rectangle<int> bounds;
};

/** Base wrapped so that addToDesktop gives it a HeadlessPeer. */
template <typename Base>
class OnHeadlessDesktop : public Base
{
public:
    using Base::Base;

    /** Puts the component on the desktop, visible. */
    void show()
    {
        this->addToDesktop (0);
        this->setVisible (true);
    }

protected:
    juce::ComponentPeer* createNewPeer (int windowStyleFlags, void*) override
    {
        return new HeadlessPeer (*this, windowStyleFlags);
    }
};
} // namespace HeadlessDesktop
