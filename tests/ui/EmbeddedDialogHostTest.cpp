/*
 * Checks the host that createDialogHost wraps around a content: its mouse and keyboard settings,
 * how keys turn into results, how it centres and sizes the content, how it dims what lies below,
 * and when it lets go of a content it keeps. Most tests use a bare host; one uses FakeDialogOwner
 * to close the host from inside its own result callback. A host does not own its content unless
 * keepContent was called, and a kept content is deleted only later, from the message loop.
 */
#include "DialogTestSupport.h"

#include <gtest/gtest.h>

using namespace UiTestSupport;
using HalDialog::EmbeddedDialogHost;

TEST (EmbeddedDialogHost, TakesClicksAroundItsContentAndWantsTheKeyboard)
{
    juce::Component content;
    content.setSize (200, 100);
    // The content is declared before the host, so the host is always destroyed first.
    auto host = HalDialog::createDialogHost (&content);

    EXPECT_FALSE (host->isOpaque());
    // Both flags start opposite to the expected values, so the test fails unless the getter writes
    // them.
    bool interceptsItself = false, interceptsForChildren = true;
    host->getInterceptsMouseClicks (interceptsItself, interceptsForChildren);
    EXPECT_TRUE (interceptsItself);
    EXPECT_FALSE (interceptsForChildren);
    EXPECT_FALSE (host->getMouseClickGrabsKeyboardFocus());
    EXPECT_TRUE (host->getWantsKeyboardFocus());
    EXPECT_EQ (content.getParentComponent(), host.get());
    EXPECT_TRUE (content.isVisible());
    EXPECT_EQ (host->getBounds(), juce::Rectangle<int>()) << "the owner sizes the host";

    // A click on the dimmed area lands on the host, one on the content on the content.
    host->setSize (600, 400);
    host->setVisible (true);
    // At 600 x 400 the 200 x 100 content is centred at (200, 150), so (10, 10) hits the dimmed
    // host and (300, 200) hits the content.
    EXPECT_EQ (host->getComponentAt (10, 10), host.get());
    EXPECT_EQ (host->getComponentAt (300, 200), &content);

    // The host is destroyed first; the content it only points to must be detached and left alive.
    host.reset();
    EXPECT_EQ (content.getParentComponent(), nullptr) << "a content the host does not keep stays alive";
}

TEST (EmbeddedDialogHost, MakesAHostWithoutContent)
{
    auto host = HalDialog::createDialogHost (nullptr);
    EXPECT_EQ (host->getNumChildComponents(), 0);
    host->setSize (100, 100);
    // resized runs with nothing to lay out; the test passes if the call returns.
    host->resized();
}

namespace
{
// One key case: the key, whether the host has a content and a result callback, whether keyPressed
// should consume the key, and the result the callback should get.
struct KeyCase
{
    const char* name;
    juce::KeyPress key;
    bool withContent;
    bool withCallback;
    bool consumed;
    int expectedResult; // -1: no callback call
};

// Escape is consumed even without a content; Return confirms only with a content; Space and the
// editor's letter shortcuts pass on; Tab in either direction is consumed without a result.
const KeyCase keyCases[] = {
    {"Escape", juce::KeyPress (juce::KeyPress::escapeKey), true, true, true, 0},
    {"Escape, no content", juce::KeyPress (juce::KeyPress::escapeKey), false, true, true, 0},
    {"Escape, no callback", juce::KeyPress (juce::KeyPress::escapeKey), true, false, true, -1},
    {"Return", juce::KeyPress (juce::KeyPress::returnKey), true, true, true, 1},
    {"Alt+Return", juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::altModifier, 0), true, true, true, 1},
    {"Return, no content", juce::KeyPress (juce::KeyPress::returnKey), false, true, false, -1},
    {"Return, no callback", juce::KeyPress (juce::KeyPress::returnKey), true, false, true, -1},
    {"Space", juce::KeyPress (juce::KeyPress::spaceKey), true, true, false, -1},
    {"letter P (a shortcut of the editor)", juce::KeyPress ('p'), true, true, false, -1},
    {"Tab (kept inside the dialog)", juce::KeyPress (juce::KeyPress::tabKey), true, true, true, -1},
    {"Shift+Tab", juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0), true, true, true, -1},
};
} // namespace

TEST (EmbeddedDialogHost, EscapeCancelsAndReturnConfirms)
{
    for (const auto& c : keyCases)
    {
        SCOPED_TRACE (c.name);
        juce::Component content;
        auto host = HalDialog::createDialogHost (c.withContent ? &content : nullptr);
        std::vector<int> results;

        if (c.withCallback)
            host->setResultCallback ([&] (int r) { results.push_back (r); });

        // keyPressed's return value tells whether the key stops at the dialog or reaches the
        // editor.
        EXPECT_EQ (host->keyPressed (c.key), c.consumed);

        if (c.expectedResult < 0)
            EXPECT_TRUE (results.empty());
        else
            EXPECT_EQ (results, std::vector<int>{c.expectedResult});
    }
}

TEST (EmbeddedDialogHost, MayBeDestroyedByItsOwnResultCallback)
{
    DialogTestSupport::FakeDialogOwner owner;
    juce::Component content;
    auto* host = owner.showEmbeddedDialog (HalDialog::createDialogHost (&content));
    auto& dialogHost = dynamic_cast<EmbeddedDialogHost&> (*host);
    const juce::Component::SafePointer<juce::Component> watch (host);
    // The callback closes the host through the owner, which erases the unique_ptr and so destroys
    // the host while keyPressed is still running.
    dialogHost.setResultCallback ([&owner, host] (int) { owner.closeEmbeddedDialog (host); });

    EXPECT_TRUE (dialogHost.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // keyPressed still reports the key as consumed, and the host is gone by the time it returns.
    EXPECT_EQ (watch, nullptr);
}

namespace
{
// A host size, a content size, and the bounds the content should end up with.
struct CentringCase
{
    juce::Point<int> hostSize, contentSize;
    juce::Rectangle<int> expected;
};

// (752 - 480) / 2 = 136 and (608 - 180) / 2 = 214; an odd leftover pixel changes nothing; a zero
// side takes the default 640 x 384; a content larger than the host gets negative offsets such as
// (400 - 640) / 2 = -120.
const CentringCase centringCases[] = {
    {{752, 608}, {480, 180}, {136, 214, 480, 180}},  {{752, 608}, {640, 224}, {56, 192, 640, 224}},
    {{753, 609}, {480, 180}, {136, 214, 480, 180}},  {{752, 608}, {0, 0}, {56, 112, 640, 384}},
    {{752, 608}, {300, 0}, {226, 112, 300, 384}},    {{400, 300}, {640, 384}, {-120, -42, 640, 384}},
    {{399, 299}, {640, 384}, {-120, -42, 640, 384}},
};
} // namespace

TEST (EmbeddedDialogHost, CentresItsContentAndGivesAnUnsizedOneTheDefaultSize)
{
    for (const auto& c : centringCases)
    {
        SCOPED_TRACE (c.expected.toString());
        juce::Component content;
        content.setSize (c.contentSize.x, c.contentSize.y);
        auto host = HalDialog::createDialogHost (&content);
        // Resizing the host is enough for it to re-centre its content.
        host->setSize (c.hostSize.x, c.hostSize.y);
        EXPECT_EQ (content.getBounds(), c.expected);
    }
}

TEST (EmbeddedDialogHost, DimsWhatLiesBelowAtHalfOpacity)
{
    auto host = HalDialog::createDialogHost (nullptr);
    host->setSize (40, 30);
    const auto picture = snapshot (*host);

    // Corners and centre all read black at alpha 0x80.
    for (const auto point : {juce::Point<int> (0, 0), juce::Point<int> (39, 29), juce::Point<int> (20, 15)})
        EXPECT_EQ (picture.getPixelAt (point.x, point.y).getARGB(), 0x80000000u);

    // Over a white editor the dimmed area reads mid grey.
    auto composed = makeFilledImage (40, 30, juce::Colours::white);
    {
        juce::Graphics g (composed);
        // Painting the host over an opaque white image shows the half-strength dim as a channel
        // value near 127.
        host->paintEntireComponent (g, true);
    }
    EXPECT_NEAR (composed.getPixelAt (20, 15).getRed(), 127, 1);
}

TEST (EmbeddedDialogHost, LetsGoOfAKeptContentAfterItIsGone)
{
    auto content = std::make_unique<juce::Component>();
    const juce::Component::SafePointer<juce::Component> watch (content.get());
    auto host = HalDialog::createDialogHost (content.get());
    // The host now owns the content, on top of showing it.
    host->keepContent (std::move (content));

    host.reset();
    auto* stillThere = watch.getComponent();
    // Destroying the host detaches the kept content but does not delete it at once.
    ASSERT_NE (stillThere, nullptr) << "not while the code that closed the host may still be running";
    EXPECT_TRUE (stillThere != nullptr && stillThere->getParentComponent() == nullptr);

    // The deferred deletion runs here, and only then is the content gone.
    runMessageLoop();
    EXPECT_EQ (watch, nullptr);
}
