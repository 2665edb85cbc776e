/*
 * Tests the editor's embedded dialogs and the preset delete and save flows built on them. Dialogs
 * pile up on a stack of hosts that cover the editor, and currentDialogHost always points at the
 * newest one. Each launcher wires a ConfirmContent or PresetNameContent into a host, and a button
 * or submit reports 1 or 0 to the callback and closes that host. Delete and save read the active
 * slot's preset key and the preset folders on disk. They answer with follow-up notices, and the
 * tests check those notices through the texts the user actually sees.
 */
#include "PresetEditorTestSupport.h"

#include "editor/EditorCommand.h"
#include "engine/ParameterIds.h"

using namespace UiTestSupport;
using HalDialog::ConfirmContent;
using HalDialog::PresetNameContent;

namespace
{
/** The texts a one-line dialog shows, as the user reads them. */
struct ShownTexts
{
    // The texts as shown, which can differ from what was passed in: a launcher given "Yes"
    // displays "YES".
    juce::String title, message, confirm, cancel;
    // Cancel button visibility, which tells a one-button notice apart from a question.
    bool cancelShown = false;
};

// Reads the displayed labels and button texts, so tests compare what the user sees rather than the
// launcher's arguments.
ShownTexts textsOf (const ConfirmContent& content)
{
    return {content.titleLabel.getText(), content.messageLabel.getText(), content.confirmButton.getButtonText(),
            content.cancelButton.getButtonText(), content.cancelButton.isVisible()};
}

// A notice shows a confirm button reading "OK" and hides its cancel button; failures and refusals
// use this shape.
void expectOneButtonDialog (const ConfirmContent& content, const juce::String& title, const juce::String& message)
{
    const auto shown = textsOf (content);
    EXPECT_EQ (shown.title, title);
    EXPECT_EQ (shown.message, message);
    EXPECT_EQ (shown.confirm, "OK");
    EXPECT_FALSE (shown.cancelShown);
}

// Shared by the rejected-name test and failure code 1, so both paths must produce exactly this
// text.
const juce::String invalidNameMessage (
    "That preset name is not valid on macOS/Windows. Remove reserved characters or trailing dots/spaces.");
} // namespace

//==============================================================================
// The dialog stack

TEST_F (PresetEditorTest, DialogsStackAboveEverythingAndAnyOfThemCanClose)
{
    // A null host opens nothing and returns null, so the counter stays at zero.
    EXPECT_EQ (editor->showEmbeddedDialog (nullptr), nullptr);
    EXPECT_EQ (editor->openDialogCount.load(), 0);

    std::vector<int> results;
    // The first dialog records its results; the second has an empty cancel text and no callback.
    editor->showConfirmDialog ("First", "one", "OK", "Cancel", [&results] (int r) { results.push_back (r); });
    auto* first = editor->currentDialogHost.getComponent();
    editor->showConfirmDialog ("Second", "two", "OK", {}, {});
    auto* second = editor->currentDialogHost.getComponent();

    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, first);
    EXPECT_EQ (editor->dialogStack.size(), 2u);
    EXPECT_EQ (editor->openDialogCount.load(), 2);
    // The newest host fills the editor and is its last child, so it is drawn above every other
    // component.
    EXPECT_EQ (second->getBounds(), editor->getLocalBounds());
    EXPECT_EQ (stackPosition (*second), editor->getNumChildComponents() - 1);
    // dialog<>() reads currentDialogHost, which is the newest dialog, not the first.
    EXPECT_EQ (dialog<ConfirmContent>().titleLabel.getText(), "Second");

    // Hosts that are not on the stack change nothing.
    juce::Component stranger;
    // Closing a component that is not on the stack, or null, is ignored, and the count stays at
    // two.
    editor->closeEmbeddedDialog (&stranger);
    editor->closeEmbeddedDialog (nullptr);
    EXPECT_EQ (editor->openDialogCount.load(), 2);

    // The older one closes from below; the newer one stays current.
    auto* firstHost = dynamic_cast<HalDialog::EmbeddedDialogHost*> (first);
    ASSERT_NE (firstHost, nullptr);
    auto* firstContent = dynamic_cast<ConfirmContent*> (firstHost->content.getComponent());
    ASSERT_NE (firstContent, nullptr);
    // Cancel on the older dialog reports 0 and removes it from beneath; the current host stays the
    // second one.
    firstContent->cancelButton.onClick();
    EXPECT_EQ (results, (std::vector<int>{0}));
    EXPECT_EQ (editor->dialogStack.size(), 1u);
    EXPECT_EQ (editor->currentDialogHost.getComponent(), second);
    EXPECT_EQ (editor->openDialogCount.load(), 1);

    // Escape ends the last one through its host.
    EXPECT_TRUE (second->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // Escape closes the last host, leaving the stack empty and the current host null.
    EXPECT_TRUE (editor->dialogStack.empty());
    EXPECT_EQ (editor->currentDialogHost.getComponent(), nullptr);
    EXPECT_EQ (editor->openDialogCount.load(), 0);

    // The contents go once their handlers have returned.
    const juce::Component::SafePointer<juce::Component> content (firstContent);
    // The content is deleted asynchronously, so the message loop must run before the SafePointer
    // turns null.
    runMessageLoop (20);
    EXPECT_EQ (content.getComponent(), nullptr);
}

// closeEmbeddedDialog must clear a host's look-and-feel and result callback before the host is
// destroyed.
TEST_F (PresetEditorTest, ClosingAHostDetachesItsLookAndFeelAndResultCallbackFirst)
{
    /** Records, as it goes, what the editor left attached to it. */
    struct WatchedHost : public HalDialog::EmbeddedDialogHost
    {
        // The flags are held by reference so the test can still read them after the editor has
        // deleted the host.
        WatchedHost (bool& lookAndFeelKept, bool& callbackKept) :
            HalDialog::EmbeddedDialogHost (nullptr), keptLookAndFeel (lookAndFeelKept), keptCallback (callbackKept)
        {
        }

        // The flags are written during destruction, so they capture exactly what the editor left
        // attached at deletion time.
        ~WatchedHost() override
        {
            keptLookAndFeel = &getLookAndFeel() != &juce::LookAndFeel::getDefaultLookAndFeel();
            keptCallback = resultCallback != nullptr;
        }

        bool& keptLookAndFeel;
        bool& keptCallback;
    };

    // The flags start true, so if the destructor never runs, the later EXPECT_FALSE checks fail.
    auto lookAndFeelKept = true, callbackKept = true;
    // Declared before the host, so by reverse destruction order it outlives a host that is still
    // alive at scope exit.
    HalDialog::HalDialogLookAndFeel lookAndFeel;
    auto made = std::make_unique<WatchedHost> (lookAndFeelKept, callbackKept);
    made->setLookAndFeel (&lookAndFeel);
    made->setResultCallback ([] (int) {});

    // The editor takes ownership; the returned pointer is the host it put on the stack.
    auto* host = editor->showEmbeddedDialog (std::move (made));
    ASSERT_NE (host, nullptr);
    EXPECT_EQ (editor->openDialogCount.load(), 1);

    // The destructor has already run by the next line, so closing deletes the host synchronously.
    editor->closeEmbeddedDialog (host);
    EXPECT_FALSE (lookAndFeelKept);
    EXPECT_FALSE (callbackKept);
    EXPECT_EQ (editor->openDialogCount.load(), 0);
}

TEST_F (PresetEditorTest, TheLaunchersConnectButtonsLookAndFeelAndTheNameField)
{
    std::vector<int> results;
    editor->showConfirmDialog ("Question", "Sure?", "Yes", "No", [&results] (int r) { results.push_back (r); });
    auto& confirm = dialog<ConfirmContent>();
    // The host draws with the content's own dialogLookAndFeel.
    EXPECT_EQ (&editor->currentDialogHost->getLookAndFeel(), &confirm.dialogLookAndFeel);
    // Button texts are shown upper-cased, so "Yes" and "No" appear as "YES" and "NO".
    EXPECT_EQ (textsOf (confirm).confirm, "YES");
    EXPECT_EQ (textsOf (confirm).cancel, "NO");
    // Confirm reports 1 and closes the dialog.
    confirm.confirmButton.onClick();
    EXPECT_EQ (results, (std::vector<int>{1}));
    EXPECT_EQ (editor->openDialogCount.load(), 0);

    std::vector<std::pair<int, juce::String>> named;
    editor->showPresetNameDialog ("Save Preset", "Enter a name for the new preset", "Proposed",
                                  [&named] (int r, const juce::String& text) {
                                      named.push_back ({r, text});
                                  });
    auto& name = dialog<PresetNameContent>();
    EXPECT_EQ (&editor->currentDialogHost->getLookAndFeel(), &name.dialogLookAndFeel);
    EXPECT_EQ (name.textEditor.getText(), "Proposed");
    // The range 0..8 covers all eight characters of "Proposed", so the whole proposal is selected
    // and typing replaces it.
    EXPECT_EQ (name.textEditor.getHighlightedRegion(), juce::Range<int> (0, 8)) << "typing replaces the proposal";

    name.textEditor.setText ("Typed");
    ASSERT_NE (name.onSubmit, nullptr);
    // Submit reports 1 together with the field's current text, "Typed", not the original proposal.
    name.onSubmit();
    ASSERT_EQ (named.size(), 1u);
    EXPECT_EQ (named[0].first, 1);
    EXPECT_EQ (named[0].second, "Typed");
    EXPECT_EQ (editor->openDialogCount.load(), 0);

    // A dialog without a result callback closes all the same.
    editor->showConfirmDialog ("Notice", "text", "OK", {}, {});
    // The dialog closes even though its callback is empty.
    dialog<ConfirmContent>().confirmButton.onClick();
    EXPECT_EQ (editor->openDialogCount.load(), 0);
}

//==============================================================================
// Deleting

TEST_F (PresetEditorTest, FactoryPresetsAreNotDeleted)
{
    // Mixed-case prefixes show the factory check ignores case.
    for (const auto* key : {"Factory/Bass Bus", "factory/Bass Bus", "FACTORY/Drum Bus"})
    {
        SCOPED_TRACE (key);
        setActiveKey (key);
        editor->deleteCurrentPreset();
        expectOneButtonDialog (dialog<ConfirmContent>(), "Delete Preset", "Factory presets cannot be deleted.");
        dialog<ConfirmContent>().confirmButton.onClick();
        EXPECT_EQ (editor->openDialogCount.load(), 0);
        // The factory folder keeps every installed .hal file.
        EXPECT_EQ (store().factoryFolder.getNumberOfChildFiles (juce::File::findFiles, "*.hal"), 21);
        EXPECT_EQ (activeKey(), key) << "nothing else happens";
    }
}

TEST_F (PresetEditorTest, AUserPresetIsDeletedOnlyAfterConfirmation)
{
    writePreset ("User/Lead.hal");
    editor->loadPresetByKey ("User/Lead");

    editor->deleteCurrentPreset();
    const auto shown = textsOf (dialog<ConfirmContent>());
    EXPECT_EQ (shown.title, "Delete Preset");
    // The message quotes the full key after a line break.
    EXPECT_EQ (shown.message, "Are you sure you want to permanently delete\n\"User/Lead\"?");
    EXPECT_EQ (shown.confirm, "DELETE");
    EXPECT_EQ (shown.cancel, "CANCEL");
    EXPECT_TRUE (shown.cancelShown);

    // Cancelling leaves everything as it was.
    dialog<ConfirmContent>().cancelButton.onClick();
    EXPECT_TRUE (fileFor ("User/Lead.hal").existsAsFile());
    EXPECT_EQ (activeKey(), "User/Lead");

    editor->deleteCurrentPreset();
    dialog<ConfirmContent>().confirmButton.onClick();
    EXPECT_FALSE (fileFor ("User/Lead.hal").exists());
    // The preset list is rescanned after the file goes.
    EXPECT_FALSE (keysOf (editor->presetList).contains ("User/Lead")) << "rescanned";
    // Deleting falls back to Factory/Default, and the display button pads the name with a space on
    // each side.
    EXPECT_EQ (activeKey(), "Factory/Default");
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Default ");
    EXPECT_EQ (editor->openDialogCount.load(), 0);
}

TEST_F (PresetEditorTest, TheFileDeletedIsTheOneShownWhenTheUserConfirms)
{
    writePreset ("User/Lead.hal");
    writePreset ("User/Pad.hal");

    // A: Lead, B: Pad. The question is asked on A; the slot key switches to B before the answer.
    editor->loadPresetByKey ("User/Lead");
    // Slot selection decides where each load goes: A holds Lead and B holds Pad.
    processor->selectSlotB();
    editor->loadPresetByKey ("User/Pad");
    processor->selectSlotA();

    editor->deleteCurrentPreset();
    EXPECT_TRUE (dialog<ConfirmContent>().messageLabel.getText().contains ("User/Lead"));
    // toggleAB makes B active while the question about A's Lead is still open.
    editor->handleCommandMessage ((int) EditorCommand::toggleAB);
    ASSERT_FALSE (processor->isStateA.load());
    // The key is read when the answer comes, so B's Pad is deleted and the Lead named in the
    // message survives.
    dialog<ConfirmContent>().confirmButton.onClick();

    EXPECT_TRUE (fileFor ("User/Lead.hal").existsAsFile());
    EXPECT_FALSE (fileFor ("User/Pad.hal").exists());

    // Switching onto a factory preset instead deletes nothing, and the default loads all the same.
    writePreset ("User/Pad.hal");
    // B is still active, so B now holds Factory/Bass Bus; the question is then asked on A and
    // answered with B active.
    editor->loadPresetByKey ("Factory/Bass Bus");
    editor->handleCommandMessage ((int) EditorCommand::toggleAB);
    ASSERT_TRUE (processor->isStateA.load());
    editor->deleteCurrentPreset();
    editor->handleCommandMessage ((int) EditorCommand::toggleAB);
    dialog<ConfirmContent>().confirmButton.onClick();

    // The factory key deletes nothing, yet the active key still becomes Factory/Default.
    EXPECT_TRUE (fileFor ("Factory/Bass Bus.hal").existsAsFile());
    EXPECT_TRUE (fileFor ("User/Lead.hal").existsAsFile());
    EXPECT_EQ (activeKey(), "Factory/Default");
}

TEST_F (PresetEditorTest, APresetInThePresetRootCanBeDeletedAMissingOneIsSkippedSilently)
{
    writePreset ("Loose.hal");
    // Rescans so the file written straight into the root is listed before it is loaded by key.
    editor->scanPresetList();
    editor->loadPresetByKey ("Loose");

    editor->deleteCurrentPreset();
    dialog<ConfirmContent>().confirmButton.onClick();
    EXPECT_FALSE (fileFor ("Loose.hal").exists());

    // A key whose file does not exist: confirming opens no further notice and still resets to the
    // default.
    setActiveKey ("User/Gone");
    editor->deleteCurrentPreset();
    dialog<ConfirmContent>().confirmButton.onClick();
    EXPECT_EQ (editor->openDialogCount.load(), 0) << "no message";
    EXPECT_EQ (activeKey(), "Factory/Default");
}

//==============================================================================
// Saving

TEST_F (PresetEditorTest, TheSaveDialogProposesTheUsersOwnName)
{
    writePreset ("User/Drums/Kick.hal");
    writePreset ("Solo.hal");
    editor->scanPresetList();

    // A user or root preset proposes its last path part; a factory preset, in any case, proposes
    // "My Preset".
    const std::pair<const char*, const char*> cases[] = {
        {"User/Drums/Kick", "Kick"},
        {"Solo", "Solo"},
        {"Factory/Bass Bus", "My Preset"},
        {"factory/Bass Bus", "My Preset"},
    };

    for (const auto& [key, proposal] : cases)
    {
        SCOPED_TRACE (key);
        setActiveKey (key);
        editor->showSavePresetDialog();

        auto& content = dialog<PresetNameContent>();
        EXPECT_EQ (content.titleLabel.getText(), "Save Preset");
        EXPECT_EQ (content.messageLabel.getText(), "Enter a name for the new preset");
        EXPECT_EQ (content.textEditor.getText(), proposal);

        content.cancelButton.onClick();
        EXPECT_EQ (editor->openDialogCount.load(), 0);
    }
}

TEST_F (PresetEditorTest, ATypedNameIsCleanedSavedAndLoaded)
{
    setReal (ParameterIds::tubeMix, 42.0f);
    editor->showSavePresetDialog();
    auto& content = dialog<PresetNameContent>();
    // The name is trimmed, "*" becomes a space and ".HAL" is dropped whatever its case, giving
    // "User/My Lead.hal".
    content.textEditor.setText ("  My*Lead.HAL ");
    content.confirmButton.onClick();

    EXPECT_EQ (editor->openDialogCount.load(), 0);
    ASSERT_TRUE (fileFor ("User/My Lead.hal").existsAsFile());
    EXPECT_TRUE (keysOf (editor->presetList).contains ("User/My Lead"));
    EXPECT_EQ (activeKey(), "User/My Lead");
    // A successful save leaves the active slot clean.
    EXPECT_FALSE (processor->isSlotDirty (editor->getActiveSlot()));
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " My Lead ");

    // What was saved is the sound as it was.
    setReal (ParameterIds::tubeMix, 0.0f);
    // Reloading after tubeMix was set to 0 brings back 42, so the file holds the sound as it was
    // when saved.
    editor->loadPresetByKey ("User/My Lead");
    EXPECT_FLOAT_EQ (realValue (ParameterIds::tubeMix), 42.0f);
}

TEST_F (PresetEditorTest, ANameTheRulesRejectIsRefusedBeforeAnythingIsWritten)
{
    // A reserved device name, only dots, only spaces, and a reserved name with an extension are
    // all refused.
    for (const auto* typed : {"CON", "...", "  ", "lpt1.hal"})
    {
        SCOPED_TRACE (typed);
        editor->showSavePresetDialog();
        dialog<PresetNameContent>().textEditor.setText (typed);
        dialog<PresetNameContent>().confirmButton.onClick();

        // The name dialog is replaced by a single notice, so the stack holds one dialog.
        EXPECT_EQ (editor->dialogStack.size(), 1u) << "the name dialog has closed";
        expectOneButtonDialog (dialog<ConfirmContent>(), "Invalid Name", invalidNameMessage);
        dialog<ConfirmContent>().confirmButton.onClick();

        // Not even a folder entry appears under the user folder.
        EXPECT_EQ (store().userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
        EXPECT_EQ (activeKey(), "Factory/Default");
    }
}

TEST_F (PresetEditorTest, AnExistingNameAsksBeforeItIsOverwritten)
{
    // The file stores tubeMix 10 while the live sound is 77, so an overwrite changes the file's
    // contents.
    writePreset ("User/Lead.hal", {{ParameterIds::tubeMix, 10.0f}});
    editor->scanPresetList();
    setReal (ParameterIds::tubeMix, 77.0f);
    const auto before = fileFor ("User/Lead.hal").loadFileAsString();

    editor->showSavePresetDialog();
    dialog<PresetNameContent>().textEditor.setText ("Lead");
    dialog<PresetNameContent>().confirmButton.onClick();

    // The overwrite question is opened only after the name dialog has closed.
    ASSERT_EQ (editor->dialogStack.size(), 1u) << "the name dialog is already closed";
    const auto shown = textsOf (dialog<ConfirmContent>());
    EXPECT_EQ (shown.title, "Overwrite Preset");
    EXPECT_EQ (shown.message, "\"Lead\" already exists. Overwrite it?");
    EXPECT_EQ (shown.confirm, "OVERWRITE");
    EXPECT_EQ (shown.cancel, "CANCEL");

    dialog<ConfirmContent>().cancelButton.onClick();
    // Cancel leaves the file identical and the active key unchanged.
    EXPECT_EQ (fileFor ("User/Lead.hal").loadFileAsString(), before);
    EXPECT_EQ (activeKey(), "Factory/Default");
    EXPECT_EQ (editor->openDialogCount.load(), 0);

    editor->showSavePresetDialog();
    dialog<PresetNameContent>().textEditor.setText ("Lead");
    dialog<PresetNameContent>().confirmButton.onClick();
    dialog<ConfirmContent>().confirmButton.onClick();
    // Confirming rewrites the file, makes User/Lead active and keeps the live value at 77.
    EXPECT_NE (fileFor ("User/Lead.hal").loadFileAsString(), before);
    EXPECT_EQ (activeKey(), "User/Lead");
    EXPECT_FLOAT_EQ (realValue (ParameterIds::tubeMix), 77.0f);
    EXPECT_EQ (editor->openDialogCount.load(), 0);
}

TEST_F (PresetEditorTest, EverySaveFailureHasItsOwnMessage)
{
    struct Case
    {
        // Codes 1 to 6 each have their own title; 7, an unknown 8 and -1 all show "Save Failed",
        // the last two with an empty message.
        int code;
        const char* title;
        juce::String message;
    };

    const Case cases[] = {
        {1, "Invalid Name", invalidNameMessage},
        {2, "Preset Folder Error", "The preset folder could not be created."},
        {3, "No Write Access", "This preset location is not writable. Check folder permissions."},
        {4, "Temporary File Error", "A temporary preset file could not be created."},
        {5, "Write Error", "The preset data could not be written to disk."},
        {6, "Commit Error", "The preset file could not replace the target file."},
        {7, "Save Failed", "The preset could not be saved."},
        {8, "Save Failed", ""},
        {-1, "Save Failed", ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.code);
        editor->showSaveFailureDialog (c.code);
        expectOneButtonDialog (dialog<ConfirmContent>(), c.title, c.message);
        dialog<ConfirmContent>().confirmButton.onClick();
        EXPECT_EQ (editor->openDialogCount.load(), 0);
    }
}

TEST_F (PresetEditorTest, AStoreFailureIsShownAndLeavesTheSlotAlone)
{
    // A file where the user folder belongs: the folder cannot be made.
    ASSERT_TRUE (store().userFolder.deleteRecursively());
    // A plain file sits at the user folder's path, so the folder cannot be created and the store
    // reports a folder error.
    ASSERT_TRUE (store().userFolder.replaceWithText ("in the way"));
    setReal (ParameterIds::inputGain, 2.0f);

    editor->showSavePresetDialog();
    dialog<PresetNameContent>().textEditor.setText ("Mine");
    dialog<PresetNameContent>().confirmButton.onClick();

    expectOneButtonDialog (dialog<ConfirmContent>(), "Preset Folder Error", "The preset folder could not be created.");
    EXPECT_EQ (activeKey(), "Factory/Default");
    // After the failure the slot stays dirty, its key unchanged, and the typed-in gain of 2 is
    // kept.
    EXPECT_TRUE (processor->isSlotDirty (editor->getActiveSlot()));
    EXPECT_FLOAT_EQ (realValue (ParameterIds::inputGain), 2.0f);
}
