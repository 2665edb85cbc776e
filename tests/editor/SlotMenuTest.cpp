/*
 * Tests for the A/B slot menu's appearance and lifetime: its four rows with their geometry and
 * styling, the right click that opens it in a call-out under a slot button, and each way the
 * call-out closes. The editor tracks the open call-out in stateMenuCallout. The tests check that
 * this pointer is cleared at once while JUCE deletes the call-out only after the message loop
 * runs. They also check that a call-out outliving the editor never reaches back into it, and that
 * the preset menu and embedded dialogs close the slot menu or stay above it.
 */
#include "SlotMenuTestSupport.h"

#include "engine/ParameterIds.h"

using namespace UiTestSupport;
using namespace SlotMenuTestSupport;
using Editor = HalQuorvelAudioProcessorEditor;

//==============================================================================
TEST_F (SlotMenuTest, TheMenuOfEachSlotOffersItsFourActions)
{
    struct Case
    {
        int slot;
        const char* title;
    };

    // Out-of-range slots are limited to 0..1.
    const Case cases[] = {{0, "Copy A to B"}, {1, "Copy B to A"}, {7, "Copy B to A"}, {-3, "Copy A to B"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.slot);
        auto* menu = openMenu (c.slot);
        ASSERT_NE (menu, nullptr);

        const BarButton* rows[] = {&menu->titleRow, &menu->copyStateRow, &menu->pasteStateRow, &menu->resetRow};
        const char* texts[] = {c.title, "Copy state", "Paste state", "Reset to default"};
        // Per-row corner rounding: the first row rounds its top corners and the last its bottom,
        // so the four rows form one rounded panel.
        const bool corners[4][4] = {{true, true, false, false},
                                    {false, false, false, false},
                                    {false, false, false, false},
                                    {false, false, true, true}};

        // 160 × 128 is four rows of 32, the row at index i starting at y = 32 × i.
        EXPECT_EQ (menu->getWidth(), 160);
        EXPECT_EQ (menu->getHeight(), 128);
        EXPECT_FALSE (menu->isOpaque());

        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE (texts[i]);
            const auto& row = *rows[i];
            EXPECT_EQ (row.getButtonText(), texts[i]);
            EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, 32 * i, 160, 32));
            EXPECT_FLOAT_EQ (row.font.getHeight(), 18.0f);
            EXPECT_TRUE (row.greyStyle);
            EXPECT_TRUE (row.lightText);
            EXPECT_FALSE (row.darkOutline);
            EXPECT_EQ (row.textJustification, juce::Justification (juce::Justification::centredLeft));
            EXPECT_EQ (row.textPadding, 16);
            EXPECT_FLOAT_EQ (row.cornerRadius, 12.0f);
            EXPECT_EQ (row.roundTopLeft, corners[i][0]);
            EXPECT_EQ (row.roundTopRight, corners[i][1]);
            EXPECT_EQ (row.roundBottomLeft, corners[i][2]);
            EXPECT_EQ (row.roundBottomRight, corners[i][3]);
        }

        // No test has filled the clipboard yet, so Paste is disabled in every case.
        EXPECT_FALSE (menu->pasteStateRow.isEnabled()) << "the clipboard is empty";
        EXPECT_TRUE (menu->titleRow.isEnabled());
        EXPECT_TRUE (menu->resetRow.isEnabled());
    }

    EXPECT_EQ (editor->getActiveSlot(), 0) << "opening a menu switches no slot";
}

TEST_F (SlotMenuTest, ARightClickOnASlotButtonOpensItsMenuInATransparentCalloutUnderTheButton)
{
    auto& b = editor->slotBButton;
    const auto centre = b.getLocalBounds().getCentre().toFloat();
    // The press carries the right-button modifier; the release carries none.
    b.mouseDown (makeMouseEvent (b, centre, juce::ModifierKeys::rightButtonModifier));
    b.mouseUp (makeMouseEvent (b, centre));

    auto* callout = editor->stateMenuCallout.getComponent();
    ASSERT_NE (callout, nullptr);
    ASSERT_NE (menuOf (*editor), nullptr);
    EXPECT_EQ (menuOf (*editor)->titleRow.getButtonText(), "Copy B to A");
    EXPECT_EQ (editor->getActiveSlot(), 0) << "a right click neither clicks nor switches";

    EXPECT_EQ (callout->getParentComponent(), editor.get());
    // Modal, so input elsewhere reaches inputAttemptWhenModal, the path the closing test uses.
    EXPECT_TRUE (callout->isCurrentlyModal());
    EXPECT_EQ (&callout->getLookAndFeel(), editor->calloutLookAndFeel.get());

    // It fades in over 150 ms. (Not waited for in full: JUCE dismisses a callout after 200 ms when
    // the process has no focused window, as in a test run.)
    auto& animator = juce::Desktop::getInstance().getAnimator();
    // The call-out starts fully transparent, with its fade animation running.
    EXPECT_FLOAT_EQ (callout->getAlpha(), 0.0f);
    EXPECT_TRUE (animator.isAnimating (callout));
    const auto startMs = juce::Time::getMillisecondCounter();
    runMessageLoop (60);
    const auto elapsedMs = juce::Time::getMillisecondCounter() - startMs;
    EXPECT_GT (callout->getAlpha(), 0.0f);

    // A loaded machine may let more time pass than asked for.
    if (elapsedMs < 120)
    {
        EXPECT_LT (callout->getAlpha(), 0.95f) << "still fading after " << elapsedMs << " ms";
    }

    // Finishing the fade now means both snapshots compare fully opaque drawing.
    animator.cancelAnimation (callout, true);
    EXPECT_FLOAT_EQ (callout->getAlpha(), 1.0f);

    // The menu hangs just under its button, centred on it, and covers none of the top bar's buttons.
    const auto menuArea = editor->getLocalArea (menuOf (*editor), menuOf (*editor)->getLocalBounds());
    // The centre must be within 4 px of the button's, and the top between 0 and 8 px below the
    // button's bottom.
    EXPECT_NEAR (menuArea.getCentreX(), b.getBounds().getCentreX(), 4);
    EXPECT_GE (menuArea.getY(), b.getBottom());
    EXPECT_LE (menuArea.getY(), b.getBottom() + 8);

    // Nothing of the callout's own drawing shows around the menu.
    const auto picture = editor->createComponentSnapshot (menuArea.expanded (12), true, 1.0f);
    const auto reference = [this, &menuArea, callout]
    {
        callout->setVisible (false);
        auto image = editor->createComponentSnapshot (menuArea.expanded (12), true, 1.0f);
        callout->setVisible (true);
        return image;
    }();

    // Only the three outermost pixel rows at the top and bottom are compared. They lie outside the
    // menu, so any frame drawn by the call-out itself would make them differ.
    for (int x = 0; x < picture.getWidth(); ++x)
        for (const auto y : {0, 1, 2, picture.getHeight() - 3, picture.getHeight() - 2, picture.getHeight() - 1})
            ASSERT_EQ (picture.getPixelAt (x, y), reference.getPixelAt (x, y)) << x << ", " << y;
}

//==============================================================================
TEST_F (SlotMenuTest, AtMostOneMenuIsOpenAndEveryWayOfClosingItLetsGo)
{
    // A second menu replaces the first.
    auto* first = openMenu (0);
    ASSERT_NE (first, nullptr);
    // Watches the first call-out so its deletion by JUCE can be seen.
    juce::Component::SafePointer<juce::Component> firstCallout (editor->stateMenuCallout.getComponent());
    auto* second = openMenu (1);
    ASSERT_NE (second, nullptr);
    runMessageLoop (40);
    EXPECT_EQ (firstCallout.getComponent(), nullptr) << "JUCE deleted the first menu";
    EXPECT_EQ (visibleCallouts (*editor), 1);
    EXPECT_EQ (menuOf (*editor)->titleRow.getButtonText(), "Copy B to A");

    // Closing it explicitly (as the preset menu and the dialogs do).
    juce::Component::SafePointer<juce::CallOutBox> callout (editor->stateMenuCallout);
    editor->closeStateMenu();
    // closeStateMenu clears the editor's pointer immediately.
    EXPECT_EQ (editor->stateMenuCallout.getComponent(), nullptr);
    ASSERT_NE (callout.getComponent(), nullptr) << "JUCE deletes it later";
    EXPECT_EQ (&callout->getLookAndFeel(), &editor->getLookAndFeel()) << "it lets go of the editor's look-and-feel";
    runMessageLoop (40);
    EXPECT_EQ (callout.getComponent(), nullptr);

    // JUCE's own dismissal, as a click outside the menu or Escape makes it.
    openMenu (0);
    callout = editor->stateMenuCallout;
    ASSERT_NE (callout.getComponent(), nullptr);
    callout->inputAttemptWhenModal();
    runMessageLoop (40);
    EXPECT_EQ (callout.getComponent(), nullptr);
    // After JUCE's own dismissal, the editor's pointer is null as well.
    EXPECT_EQ (editor->stateMenuCallout.getComponent(), nullptr);

    // A dialog closes it.
    openMenu (1);
    callout = editor->stateMenuCallout;
    // Showing an embedded dialog clears the slot menu pointer before it returns.
    auto* host = editor->showEmbeddedDialog (std::make_unique<juce::Component>());
    EXPECT_EQ (editor->stateMenuCallout.getComponent(), nullptr);
    runMessageLoop (40);
    EXPECT_EQ (callout.getComponent(), nullptr);
    // Closed so the final count sees no leftover call-out.
    editor->closeEmbeddedDialog (host);

    EXPECT_EQ (visibleCallouts (*editor), 0);
}

TEST_F (SlotMenuTest, AMenuThatJuceHidButHasNotDeletedYetLetsGoOfTheEditorWhenTheNextOpens)
{
    // A right click on "B" while the menu of "A" is open: JUCE hides the first callout on the press
    // and deletes it a little later, after the second menu has opened.
    openMenu (0);
    juce::Component::SafePointer<juce::CallOutBox> first (editor->stateMenuCallout);
    auto* hidden = first.getComponent();
    ASSERT_NE (hidden, nullptr);
    // Hides the first call-out, as JUCE does on a press outside it, without deleting it yet.
    hidden->inputAttemptWhenModal();
    ASSERT_FALSE (hidden->isVisible());

    openMenu (1);
    ASSERT_EQ (first.getComponent(), hidden) << "not deleted yet";
    // Before the next menu opens, the hidden call-out has already been moved off the editor's
    // call-out look-and-feel.
    EXPECT_NE (&hidden->getLookAndFeel(), editor->calloutLookAndFeel.get());

    // The window closes before JUCE deletes the first callout; deleting it must not reach the
    // closed window.
    editor.reset();
    // JUCE's deferred deletion of the first call-out runs here, after the editor is gone.
    runMessageLoop (40);
    EXPECT_EQ (first.getComponent(), nullptr);
}

TEST_F (SlotMenuTest, OpeningTheSlotMenuDismissesAnOpenPresetMenu)
{
    auto& presetMenu = juce::CallOutBox::launchAsynchronously (std::make_unique<juce::Component>(),
                                                               editor->presetDisplayButton.getBounds(), editor.get());
    juce::Component::SafePointer<juce::CallOutBox> presetCallout (&presetMenu);
    editor->presetMenuCallout = &presetMenu;

    openMenu (0);
    runMessageLoop (40);

    EXPECT_EQ (presetCallout.getComponent(), nullptr);
    EXPECT_NE (menuOf (*editor), nullptr);
}

TEST_F (SlotMenuTest, AMenuOpenedOverADialogStaysBelowIt)
{
    auto* host = editor->showEmbeddedDialog (std::make_unique<juce::Component>());
    ASSERT_NE (host, nullptr);

    openMenu (0);
    auto* callout = editor->stateMenuCallout.getComponent();
    ASSERT_NE (callout, nullptr);
    // A lower stack position means the call-out is drawn beneath the dialog host.
    EXPECT_LT (stackPosition (*callout), stackPosition (*host));

    // The menu is closed before the dialog, so neither outlives the test.
    editor->closeStateMenu();
    runMessageLoop (40);
    editor->closeEmbeddedDialog (host);
}

TEST_F (SlotMenuTest, ARowClickedAfterTheWindowClosedDoesNothing)
{
    setReal (ParameterIds::inputGain, 9.0f);
    // Tracks the menu component itself, not its call-out.
    juce::Component::SafePointer<HalStateMenu> menu (openMenu (0));
    ASSERT_NE (menu.getComponent(), nullptr);

    // The window closes with the menu open; JUCE has not deleted the callout yet.
    editor.reset();
    auto* stillThere = menu.getComponent();
    ASSERT_NE (stillThere, nullptr);

    // Calls the copy and reset handlers directly, as a late click would, and only those that are
    // set.
    for (auto* row : {&stillThere->copyStateRow, &stillThere->resetRow})
        if (row->onClick)
            row->onClick();
    // Nothing reached the clipboard, and the live gain of 9 is unchanged.
    EXPECT_TRUE (clipboardBlock().isEmpty());
    EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), 9.0f);

    runMessageLoop (40);
    EXPECT_EQ (menu.getComponent(), nullptr);
}
