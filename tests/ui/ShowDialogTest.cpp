/*
 * Exercises showDialog and DialogResultHandler against a fake owner that keeps a stack of open
 * hosts and records each close request. Every way of ending a dialog (its buttons, Return or
 * Escape at the host, or Return in the text field) must deliver exactly one result while the
 * content and host still exist. The owner then closes the host, and the content is deleted only on
 * a later message-loop pass, after the handler that ended it has returned. Further tests cover a
 * missing owner or content, an owner that refuses the host, results arriving after the owner or
 * content has gone, a dialog opened from another's result, and name checks done by the owner.
 */
#include "DialogTestSupport.h"

#include "state/PresetStore.h"

#include <gtest/gtest.h>

using namespace DialogTestSupport;
using namespace UiTestSupport;
using HalDialog::ConfirmContent;
using HalDialog::PresetNameContent;

namespace
{
const juce::KeyPress returnKey (juce::KeyPress::returnKey);
const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);

struct EndingCase
{
    const char* name;
    bool nameDialog;
    std::function<void (FakeDialogOwner&)> end;
    int expected;
};

// triggerClick posts the click, so the loop has to run before the button's handler sees it.
void click (BarButton& button)
{
    button.triggerClick();
    runMessageLoop (20);
}

// Sends the key straight to the topmost host, as if that host had focus.
void press (FakeDialogOwner& owner, const juce::KeyPress& key) { owner.topHost().keyPressed (key); }

// Return gives 1 whatever modifier is held, while Escape and cancel give 0. In the name dialog the
// text field takes Return and still confirms.
const std::vector<EndingCase> endingCases = {
    {"confirm button", false, [] (FakeDialogOwner& o) { click (contentOf<ConfirmContent> (o).confirmButton); }, 1},
    {"cancel button", false, [] (FakeDialogOwner& o) { click (contentOf<ConfirmContent> (o).cancelButton); }, 0},
    {"Return at the host", false, [] (FakeDialogOwner& o) { press (o, returnKey); }, 1},
    {"Shift+Return at the host", false,
     [] (FakeDialogOwner& o)
     { press (o, juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0)); },
     1},
    {"Ctrl+Return at the host", false,
     [] (FakeDialogOwner& o)
     { press (o, juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0)); },
     1},
    {"Escape at the host", false, [] (FakeDialogOwner& o) { press (o, escapeKey); }, 0},
    {"name dialog: confirm button", true,
     [] (FakeDialogOwner& o) { click (contentOf<PresetNameContent> (o).confirmButton); }, 1},
    {"name dialog: cancel button", true,
     [] (FakeDialogOwner& o) { click (contentOf<PresetNameContent> (o).cancelButton); }, 0},
    {"name dialog: Return in the text field", true,
     [] (FakeDialogOwner& o) { contentOf<PresetNameContent> (o).textEditor.keyPressed (returnKey); }, 1},
    {"name dialog: Escape at the host", true, [] (FakeDialogOwner& o) { press (o, escapeKey); }, 0},
};
} // namespace

TEST (ShowDialog, EveryWayOfEndingGivesItsResultWhileTheContentLivesThenTheOwnerClosesTheHost)
{
    for (const auto& c : endingCases)
    {
        SCOPED_TRACE (c.name);
        FakeDialogOwner owner;
        std::vector<SeenResult> seen;

        if (c.nameDialog)
            showPresetName (owner, seen, "Warm Bus");
        else
            showConfirm (owner, seen);

        ASSERT_EQ (owner.stack.size(), 1u);
        auto& openHost = owner.topHost();
        // The host holds its content behind a safe pointer, and the host must be drawn with the
        // content's dialog look-and-feel.
        auto& openContent = dynamic_cast<HalDialog::HalModalContent&> (*openHost.content.getComponent());
        EXPECT_EQ (&openHost.getLookAndFeel(), &openContent.dialogLookAndFeel);
        // Safe pointers let the test see when the host and the content are deleted without
        // touching freed memory.
        const juce::Component::SafePointer<juce::Component> host (&openHost);
        const juce::Component::SafePointer<juce::Component> content (&openContent);

        c.end (owner);

        ASSERT_EQ (seen.size(), 1u);
        EXPECT_EQ (seen[0].result, c.expected);
        EXPECT_TRUE (seen[0].contentAlive) << "the result arrives before anything is torn down";
        EXPECT_TRUE (seen[0].hostStillOpen);

        if (c.nameDialog)
        {
            EXPECT_EQ (seen[0].text, "Warm Bus");
        }

        // When end returns, the stack is empty, exactly one close has been requested and the host
        // is gone, yet the content lives on until the next loop pass.
        EXPECT_TRUE (owner.stack.empty());
        ASSERT_EQ (owner.closeRequests.size(), 1u);
        EXPECT_EQ (host, nullptr) << "the owner destroyed the host";

        runMessageLoop();
        EXPECT_EQ (content, nullptr) << "the content is let go once its handlers have returned";
    }
}

TEST (ShowDialog, TheContentOutlivesTheHandlerThatClosedItsHost)
{
    FakeDialogOwner owner;
    std::vector<SeenResult> seen;
    showPresetName (owner, seen);

    auto& nameContent = contentOf<PresetNameContent> (owner);
    const juce::Component::SafePointer<PresetNameContent> content (&nameContent);
    // The host closes inside this keyPressed call, and the content must survive that call until
    // the message loop runs.
    EXPECT_TRUE (nameContent.textEditor.keyPressed (returnKey));

    EXPECT_TRUE (owner.stack.empty());
    EXPECT_NE (content, nullptr) << "the text field is still inside its key handling";
    runMessageLoop();
    EXPECT_EQ (content, nullptr);
}

TEST (ShowDialog, WithTheTextFieldFocusedReturnConfirmsAndEscapeLeavesTheDialogOpen)
{
    FakeDialogOwner owner;
    std::vector<SeenResult> seen;
    showPresetName (owner, seen, "My Preset");
    auto& field = contentOf<PresetNameContent> (owner).textEditor;

    EXPECT_TRUE (field.keyPressed (escapeKey)) << "the field takes Escape, so the host never sees it";
    EXPECT_TRUE (seen.empty());
    EXPECT_EQ (owner.stack.size(), 1u);

    // Escape dropped the selection of the proposed name; typing over all of it replaces it.
    field.selectAll();
    field.insertTextAtCaret ("Bass Bus");
    EXPECT_TRUE (field.keyPressed (returnKey));

    ASSERT_EQ (seen.size(), 1u);
    EXPECT_EQ (seen[0].result, 1);
    EXPECT_EQ (seen[0].text, "Bass Bus");
    EXPECT_TRUE (owner.stack.empty());
    runMessageLoop();
}

TEST (ShowDialog, ADialogEndsOnce)
{
    FakeDialogOwner owner;
    std::vector<SeenResult> seen;
    showConfirm (owner, seen);

    auto& content = contentOf<ConfirmContent> (owner);
    // Return ends the dialog; the cancel handler called afterwards must find it already ended and
    // add no result or close request.
    press (owner, returnKey);
    ASSERT_EQ (seen.size(), 1u);

    // A click that was already on its way when Return closed the dialog.
    content.cancelButton.onClick();

    EXPECT_EQ (seen.size(), 1u);
    EXPECT_EQ (seen[0].result, 1);
    EXPECT_EQ (owner.closeRequests.size(), 1u);
    runMessageLoop();
}

TEST (ShowDialog, DoesNothingWithoutAnOwnerOrAContent)
{
    int made = 0, setUp = 0, results = 0;
    const auto setup = [&] (ConfirmContent*, juce::Component*, std::function<void (int)>) { ++setUp; };
    const auto onResult = [&] (ConfirmContent*, int) { ++results; };

    // With a null owner, the content factory is never called.
    HalDialog::showDialog<ConfirmContent> (
        nullptr,
        [&]
        {
            ++made;
            return std::make_unique<ConfirmContent> ("t", "m", "", "");
        },
        setup, onResult);
    EXPECT_EQ (made, 0);

    FakeDialogOwner owner;
    // A factory that returns null stops everything before any host is pushed or setup runs.
    HalDialog::showDialog<ConfirmContent> (
        &owner,
        [&]
        {
            ++made;
            return std::unique_ptr<ConfirmContent>();
        },
        setup, onResult);
    EXPECT_EQ (made, 1);
    EXPECT_TRUE (owner.stack.empty());
    EXPECT_EQ (setUp, 0);
    EXPECT_EQ (results, 0);

    // Empty setup and result callbacks are allowed: the host still ends the dialog.
    HalDialog::showDialog<ConfirmContent> (&owner, [] { return std::make_unique<ConfirmContent> ("t", "m", "", ""); },
                                           {}, {});
    ASSERT_EQ (owner.stack.size(), 1u);
    press (owner, escapeKey);
    EXPECT_TRUE (owner.stack.empty());
    runMessageLoop();
}

TEST (ShowDialog, AnOwnerThatDropsTheHostGetsNoSetupCall)
{
    FakeDialogOwner owner;
    // The owner declines the host, so setup is skipped, and the content goes with the dropped host
    // on the next loop pass.
    owner.refuseHosts = true;
    int setUp = 0;
    juce::Component::SafePointer<ConfirmContent> content;

    HalDialog::showDialog<ConfirmContent> (
        &owner,
        [&]
        {
            auto made = std::make_unique<ConfirmContent> ("t", "m", "", "");
            content = made.get();
            return made;
        },
        [&] (ConfirmContent*, juce::Component*, std::function<void (int)>) { ++setUp; }, {});

    EXPECT_EQ (setUp, 0);
    runMessageLoop();
    EXPECT_EQ (content, nullptr) << "the dropped host let go of its content";
}

TEST (ShowDialog, AResultAfterTheOwnerIsGoneIsDropped)
{
    auto owner = std::make_unique<FakeDialogOwner>();
    int results = 0;
    std::function<void (int)> finish;

    // setup hands out the finishing function; calling it after the owner is destroyed reaches no
    // result callback.
    HalDialog::showDialog<ConfirmContent> (
        owner.get(), [] { return std::make_unique<ConfirmContent> ("t", "m", "", ""); },
        [&] (ConfirmContent*, juce::Component*, std::function<void (int)> f) { finish = std::move (f); },
        [&] (ConfirmContent*, int) { ++results; });

    owner.reset();
    finish (1);
    EXPECT_EQ (results, 0);
    runMessageLoop();
}

TEST (ShowDialog, AResultAfterTheContentIsGoneSkipsTheCallbackButStillCloses)
{
    FakeDialogOwner owner;
    auto content = std::make_unique<ConfirmContent> ("t", "m", "", "");
    auto* host = owner.showEmbeddedDialog (HalDialog::createDialogHost (content.get()));
    int results = 0;

    // A handler built by hand. Its content is deleted before it fires, so onResult is skipped, but
    // the owner is still asked to close the recorded host.
    HalDialog::DialogResultHandler<ConfirmContent> handler;
    handler.owner = &owner;
    handler.content = content.get();
    handler.host = host;
    handler.onResult = [&] (ConfirmContent*, int) { ++results; };

    content.reset();
    handler (1);

    EXPECT_EQ (results, 0);
    ASSERT_EQ (owner.closeRequests.size(), 1u);
    EXPECT_EQ (owner.closeRequests[0], host);
    EXPECT_TRUE (owner.stack.empty());
}

TEST (ShowDialog, TheResultCallbackSeesTheContentAsItsTypeOrAsNull)
{
    FakeDialogOwner owner;
    ConfirmContent confirm ("t", "m", "", "");
    std::vector<PresetNameContent*> seen;

    // The handler gives onResult its content as the requested type. A ConfirmContent seen as a
    // PresetNameContent arrives as null, and with no host set the close request names null.
    HalDialog::DialogResultHandler<PresetNameContent> handler;
    handler.owner = &owner;
    handler.content = &confirm;
    handler.onResult = [&] (PresetNameContent* c, int) { seen.push_back (c); };
    handler (0);

    ASSERT_EQ (seen.size(), 1u);
    EXPECT_EQ (seen[0], nullptr) << "a content of another type";
    ASSERT_EQ (owner.closeRequests.size(), 1u);
    EXPECT_EQ (owner.closeRequests[0], nullptr) << "no host: the owner is asked to close nothing";
}

TEST (ShowDialog, ADialogOpenedFromAnotherOnesResultStaysOpen)
{
    FakeDialogOwner owner;
    std::vector<SeenResult> first, second;

    HalDialog::showDialog<ConfirmContent> (
        &owner, [] { return std::make_unique<ConfirmContent> ("Overwrite Preset", "exists", "Overwrite", "Cancel"); },
        wireContent<ConfirmContent>,
        [&] (ConfirmContent*, int result)
        {
            first.push_back ({result, true, true, {}});
            // Opened from inside the first dialog's result callback while that host is still open;
            // the new host must survive the first one being closed.
            showConfirm (owner, second, "OK", "");
        });

    auto* firstHost = &owner.topHost();
    press (owner, returnKey);

    ASSERT_EQ (owner.stack.size(), 1u);
    EXPECT_NE (&owner.topHost(), firstHost);
    EXPECT_EQ (contentOf<ConfirmContent> (owner).confirmButton.getButtonText(), "OK");
    EXPECT_TRUE (second.empty());

    press (owner, escapeKey);
    ASSERT_EQ (second.size(), 1u);
    EXPECT_EQ (second[0].result, 0) << "Escape cancels a dialog that has only an OK button";
    EXPECT_TRUE (owner.stack.empty());
    runMessageLoop();
}

//==============================================================================
namespace
{
// The typed text and what the owner should save after sanitising it. As the table shows, spaces
// are trimmed, the colon and the line break give way to plain words, the .hal ending goes, and
// "...", "CON" and an empty name are rejected.
struct NameCase
{
    const char* typed;
    /** What the owner saves under, or empty when it has to reject the name. */
    const char* saved;
};

const NameCase nameCases[] = {
    {"Bass Bus", "Bass Bus"},
    {"   Warm Keys   ", "Warm Keys"},
    {"Kick: Punchy", "Kick Punchy"},
    {"Lead\nVox", "Lead Vox"},
    {"Drums.hal", "Drums"},
    {"...", ""},
    {"CON", ""},
    {"", ""},
};
} // namespace

TEST (ShowDialog, TheTypedNameReachesTheOwnerWhichValidatesItAndCanAskAgain)
{
    for (const auto& c : nameCases)
    {
        SCOPED_TRACE (juce::String (c.typed).replace ("\n", "\\n").toStdString());
        FakeDialogOwner owner;
        juce::StringArray saved;

        HalDialog::showDialog<PresetNameContent> (
            &owner,
            [] {
                return std::make_unique<PresetNameContent> ("Save Preset", "Enter a name for the new preset",
                                                            "My Preset");
            },
            wireContent<PresetNameContent>,
            [&] (PresetNameContent* content, int result)
            {
                ASSERT_NE (content, nullptr);
                ASSERT_EQ (result, 1);
                // The owner sanitises the text itself and, when the result is empty, opens an
                // "Invalid Name" dialog instead of saving.
                const auto name = PresetStore::sanitisePresetName (content->textEditor.getText());

                if (name.isEmpty())
                    HalDialog::showDialog<ConfirmContent> (
                        &owner,
                        [] { return std::make_unique<ConfirmContent> ("Invalid Name", "Not valid.", "OK", ""); },
                        wireContent<ConfirmContent>, {});
                else
                    saved.add (name);
            });

        auto& field = contentOf<PresetNameContent> (owner).textEditor;
        // The proposed name starts selected, so inserting replaces it; inserting "" therefore
        // leaves an empty field.
        field.insertTextAtCaret (c.typed);
        EXPECT_FALSE (field.getText().containsAnyOf ("\r\n")) << "the field holds one line";
        field.keyPressed (returnKey);

        if (juce::String (c.saved).isEmpty())
        {
            EXPECT_TRUE (saved.isEmpty());
            ASSERT_EQ (owner.stack.size(), 1u) << "the name dialog closed, the rejection shows";
            EXPECT_EQ (contentOf<ConfirmContent> (owner).titleLabel.getText(), "Invalid Name");
        }
        else
        {
            EXPECT_EQ (saved, juce::StringArray (c.saved));
            EXPECT_TRUE (owner.stack.empty());
        }

        // A few loop passes let the closed dialogs' contents be deleted before the next case.
        runMessageLoop (5);
    }
}
