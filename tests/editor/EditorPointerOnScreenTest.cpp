#include "EditorTestSupport.h"

#include "XDisplaySupport.h"
#include "editor/HalStateMenu.h"
#include "engine/ParameterIds.h"

using namespace UiTestSupport;

/** The editor in a real window on the X display, worked with the mouse: moves and presses enter
    through the window's peer and reach the components the way a user's do, with JUCE's own routing
    (the component under the pointer, parent mouse listeners, modal callouts). Skipped when there
    is no display. */
class EditorPointerOnScreenTest : public EditorTest
{
protected:
    void SetUp() override
    {
        if (!XDisplaySupport::hasDisplay())
            GTEST_SKIP() << "no X display";

        XDisplaySupport::tolerateXErrors();
        EditorTest::SetUp();
        editor->openWebPage = [this] (const juce::URL& url) { openedPages.add (url.toString (true)); };
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        runMessageLoop (100);
    }

    void TearDown() override
    {
        if (editor != nullptr)
        {
            // Leave the pointer outside, so the next window does not start under it.
            moveTo ({-50.0f, -50.0f});
            editor->closeStateMenu();
        }

        runMessageLoop (30);
        EditorTest::TearDown();
    }

    void sendMouse (juce::Point<float> position, juce::ModifierKeys buttons)
    {
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
    }

    void moveTo (juce::Point<float> position) { sendMouse (position, {}); }

    /** A whole click at a window position: move there, press, release. */
    void clickAt (juce::Point<float> position, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        moveTo (position);
        sendMouse (position, button);
        sendMouse (position, {});
    }

    juce::Point<float> centreOf (juce::Component& c)
    {
        return editor->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    }

    juce::StringArray openedPages;
};

TEST_F (EditorPointerOnScreenTest, HoveringTheLogoFadesItsVeilInAndOut)
{
    // The fades are stepped by hand rather than waited for: other windows on the same display
    // (tests running side by side) can move the real pointer's enter and leave events in between.
    auto& hitbox = editor->logoPanelHitbox;
    auto finishFade = [&hitbox]
    {
        hitbox.hoverStartMs = millisecondsAgo (LogoPanelToggleHitboxButton::hoverFadeMs);
        hitbox.timerCallback();
    };

    moveTo (centreOf (editor->inputGainKnob));
    moveTo (centreOf (hitbox));
    EXPECT_FLOAT_EQ (hitbox.hoverTarget, 1.0f);
    EXPECT_TRUE (hitbox.isTimerRunning());
    finishFade();
    EXPECT_FLOAT_EQ (hitbox.hoverAlpha, 1.0f);

    moveTo (centreOf (editor->inputGainKnob));
    EXPECT_FLOAT_EQ (hitbox.hoverTarget, 0.0f);
    EXPECT_FLOAT_EQ (hitbox.hoverFrom, 1.0f);
    finishFade();
    EXPECT_FLOAT_EQ (hitbox.hoverAlpha, 0.0f);
}

TEST_F (EditorPointerOnScreenTest, ClickingTheLogoOpensAndClosesThePanelOnce)
{
    clickAt (centreOf (editor->logoPanelHitbox));
    EXPECT_TRUE (editor->logoPanel.isVisible());

    clickAt (centreOf (editor->logoPanelHitbox));
    EXPECT_FALSE (editor->logoPanel.isVisible()) << "the press must not close it and the release reopen it";

    clickAt (centreOf (editor->logoPanelHitbox));
    EXPECT_TRUE (editor->logoPanel.isVisible());
}

TEST_F (EditorPointerOnScreenTest, APressOutsideTheLogoPanelClosesItAndStillActs)
{
    clickAt (centreOf (editor->logoPanelHitbox));
    ASSERT_TRUE (editor->logoPanel.isVisible());

    // The panel's own buttons act and leave it open.
    clickAt (centreOf (editor->manualButton));
    clickAt (centreOf (editor->shortcutsButton));
    EXPECT_TRUE (editor->logoPanel.isVisible());
    EXPECT_EQ (openedPages, juce::StringArray ("https://halvren.example/quorvel/manual"));
    EXPECT_FALSE (processor->uiShortcutsEnabled.load());

    // BYP closes the panel and is clicked all the same.
    clickAt (centreOf (editor->bypassButton));
    EXPECT_FALSE (editor->logoPanel.isVisible());
    EXPECT_GT (parameter (ParameterIds::bypassOn).getValue(), 0.5f);
}

TEST_F (EditorPointerOnScreenTest, TheSlotMenuOpensOnARightClickOverEverythingAndAClickOutsideDismissesIt)
{
    clickAt (centreOf (editor->slotAButton), juce::ModifierKeys::rightButtonModifier);

    auto* callout = editor->stateMenuCallout.getComponent();
    ASSERT_NE (callout, nullptr);
    EXPECT_TRUE (callout->isShowing());
    EXPECT_EQ (editor->getIndexOfChildComponent (callout), editor->getNumChildComponents() - 1)
        << "the menu lies over everything";
    EXPECT_TRUE (processor->isStateA.load()) << "a right click switches no slot";

    // A click elsewhere dismisses the menu; JUCE then lets it through to what it landed on.
    juce::Component::SafePointer<juce::Component> watched (callout);
    clickAt (centreOf (editor->bypassButton));
    runMessageLoop (40);
    EXPECT_EQ (watched.getComponent(), nullptr);
    EXPECT_EQ (editor->stateMenuCallout.getComponent(), nullptr);
    EXPECT_GT (parameter (ParameterIds::bypassOn).getValue(), 0.5f);
}

TEST_F (EditorPointerOnScreenTest, ClickingAMenuRowRunsItAndClosesTheMenu)
{
    setReal (ParameterIds::inputGain, 4.0f);
    clickAt (centreOf (editor->slotAButton), juce::ModifierKeys::rightButtonModifier);

    auto* callout = editor->stateMenuCallout.getComponent();
    ASSERT_NE (callout, nullptr);
    auto* menu = dynamic_cast<HalStateMenu*> (callout->getChildComponent (0));
    ASSERT_NE (menu, nullptr);

    juce::Desktop::getInstance().getAnimator().cancelAnimation (callout, true);
    clickAt (centreOf (menu->resetRow));
    runMessageLoop (40);

    EXPECT_EQ (editor->stateMenuCallout.getComponent(), nullptr);
    auto& gain = parameter (ParameterIds::inputGain);
    EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), gain.convertFrom0to1 (gain.getDefaultValue()));
}
