/*
 * Checks how preset saves fail and succeed inside the fixture's own application-data folder. A
 * parameterised suite builds each failure case's target in a fresh folder. It can run the save
 * under a dropped user ID or a file-size limit, each held by a scoped guard. It then requires the
 * case's code and message, an unchanged folder listing and, where the target held text, that same
 * text afterwards. The other tests cover rejected names, state that cannot be serialised,
 * replacing an older file under the sanitised name, the exact text of a saved tree, and round
 * trips of unusual accepted names.
 */
#include "PresetStoreFixture.h"

#include <csignal>
#include <functional>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
/** While it lives the process runs as an unprivileged user, so that permission bits bind it even
    when the tests run as root (root passes every write-access check). The saved user ID stays
    root, which is what allows switching back.
*/
class ScopedUnprivilegedUser
{
public:
    ScopedUnprivilegedUser()
    {
        // A process that is already not root is bound by permission bits as it is, so nothing is
        // dropped and nothing needs restoring.
        if (::geteuid() != 0)
        {
            unprivileged = true;
            return;
        }

        const auto* nobody = ::getpwnam ("nobody");
        // When the passwd database has no "nobody" entry, a fixed numeric ID is used instead.
        const auto uid = nobody != nullptr ? nobody->pw_uid : (uid_t) 65534;
        // Real and effective IDs both move to the unprivileged user while the saved ID stays 0. If
        // the call fails, both flags stay false and the test skips.
        dropped = ::setresuid (uid, uid, 0) == 0;
        unprivileged = dropped;
    }

    // Only an object that actually changed IDs restores them. Going back to 0 works only because
    // the saved set-user-ID was kept at 0.
    ~ScopedUnprivilegedUser()
    {
        if (dropped)
            (void) ::setresuid (0, 0, 0);
    }

    bool isUnprivileged() const { return unprivileged; }

private:
    // dropped means this object must undo the ID change. unprivileged is what callers see, and it
    // is also true when the process never was root.
    bool dropped = false, unprivileged = false;
};

/** Limits the size of any file the process writes, and makes going past the limit an error
    rather than a signal that ends the process. */
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t maxBytes)
    {
        ::getrlimit (RLIMIT_FSIZE, &previous);
        // SIGXFSZ is ignored before the limit is lowered, so a write past the limit fails as an
        // error the store can report instead of ending the process. Only the soft limit changes;
        // the hard limit is copied from the previous one.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        auto limited = previous;
        limited.rlim_cur = maxBytes;
        ::setrlimit (RLIMIT_FSIZE, &limited);
    }

    // Puts back both the old limit and whatever SIGXFSZ handler was installed before this object.
    ~ScopedFileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler) (int) = nullptr;
};

// Chooses which scoped guard, if any, the test wraps around the save.
enum class Condition
{
    none,
    unprivileged,
    // Runs under a size limit of 0, so the first byte written to the temporary file already fails.
    nothingMayBeWritten,
    // Runs under a 100-byte limit, so a save fails partway once its file grows past 100 bytes.
    writesCutAt100Bytes
};

/** One way for a save to fail: how the target is made, under what condition the save runs, and
    the code and message it must give. */
struct SaveFailureCase
{
    const char* label;
    // Prepares whatever the case needs inside the folder, possibly locking it, and returns the
    // file handed to saveStateToFile.
    std::function<juce::File (const juce::File& folder)> makeTarget;
    Condition condition;
    int expectedCode;
    const char* expectedMessage;
};

// Lets gtest name each instantiated case by its label rather than dumping the struct's bytes.
void PrintTo (const SaveFailureCase& c, std::ostream* os) { *os << c.label; }

const juce::String previousPreset ("previous preset");

// Gives the target known prior text, so the test can check that a failed save leaves the old
// preset intact.
juce::File existingTarget (const juce::File& folder)
{
    auto target = folder.getChildFile ("Existing.hal");
    target.replaceWithText (previousPreset);
    return target;
}

// Each entry triggers one failure code from 2 to 6, and two of them share code 5: no room at all,
// and room for only part of the file.
const std::vector<SaveFailureCase> saveFailureCases{
    {"parent is a regular file",
     [] (const juce::File& folder)
     {
         folder.getChildFile ("blocker").replaceWithText ("a file, not a folder");
         // "blocker" is a regular file, so the target's parent directory cannot be created where a
         // file already stands.
         return folder.getChildFile ("blocker/Preset.hal");
     },
     Condition::none, 2, "Failed to create preset parent directory."},
    {"parent cannot be created below a regular file",
     [] (const juce::File& folder)
     {
         folder.getChildFile ("blocker").replaceWithText ("a file, not a folder");
         // Two levels below the file, creating the missing "deeper" folder also fails, giving the
         // same code.
         return folder.getChildFile ("blocker/deeper/Preset.hal");
     },
     Condition::none, 2, "Failed to create preset parent directory."},
    {"folder without write access",
     [] (const juce::File& folder)
     {
         // Read-only bits do not stop root, hence Condition::unprivileged for this case and the
         // next.
         folder.setReadOnly (true);
         return folder.getChildFile ("Preset.hal");
     },
     Condition::unprivileged, 3, "Write access denied for preset target."},
    {"read-only target",
     [] (const juce::File& folder)
     {
         auto target = existingTarget (folder);
         target.setReadOnly (true);
         return target;
     },
     Condition::unprivileged, 3, "Write access denied for preset target."},
    {"temporary file name too long",
     [] (const juce::File& folder) { return folder.getChildFile (juce::String::repeatedString ("x", 250) + ".hal"); },
     Condition::none, 4, "Failed to open temporary preset file."},
    {"nothing may be written", existingTarget, Condition::nothingMayBeWritten, 5,
     "Failed while writing temporary preset file."},
    {"write cut short", existingTarget, Condition::writesCutAt100Bytes, 5,
     "Failed while writing temporary preset file."},
    {"target is a folder that cannot be replaced",
     [] (const juce::File& folder)
     {
         // The target path is a folder with a file inside, so moving the temporary file over it
         // fails.
         auto target = folder.getChildFile ("Busy.hal");
         target.getChildFile ("inside.txt").create();
         return target;
     },
     Condition::none, 6, "Failed to replace preset target with temporary file."},
};

class PresetSaveFailure : public PresetStoreFixture, public ::testing::WithParamInterface<SaveFailureCase>
{
};
} // namespace

TEST_P (PresetSaveFailure, ReportsItsCodeAndLeavesTheFolderAsItWas)
{
    const auto& c = GetParam();
    const auto folder = applicationData.getHome().getChildFile ("target");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    const auto target = c.makeTarget (folder);
    const auto entriesBefore = entriesOf (folder);
    // An empty string here, for a target that is not a file, also turns off the final text
    // comparison.
    const auto targetTextBefore = target.existsAsFile() ? target.loadFileAsString() : juce::String();

    PresetResult result;
    {
        // The guards are declared inside this block so the user ID and file limit are restored
        // before the assertions and the permission reset below.
        std::unique_ptr<ScopedUnprivilegedUser> user;
        std::unique_ptr<ScopedFileSizeLimit> limit;

        if (c.condition == Condition::unprivileged)
        {
            user = std::make_unique<ScopedUnprivilegedUser>();

            if (!user->isUnprivileged())
            {
                // The guard is released and write access restored before skipping, so the folder
                // is not left locked when the test returns.
                user.reset();
                folder.setReadOnly (false, true);
                GTEST_SKIP() << "cannot run as an unprivileged user here, so write access cannot be denied";
            }
        }
        else if (c.condition == Condition::nothingMayBeWritten)
            limit = std::make_unique<ScopedFileSizeLimit> (0);
        else if (c.condition == Condition::writesCutAt100Bytes)
            limit = std::make_unique<ScopedFileSizeLimit> (100);

        result = store().saveStateToFile (target);
    }

    // Applied recursively after the guards are gone, because the read-only cases leave the folder
    // or the target locked.
    folder.setReadOnly (false, true);

    EXPECT_EQ (result.code, c.expectedCode);
    EXPECT_EQ (result.message, c.expectedMessage);
    // Entries are compared by name, so a leftover temporary file or folder shows up as an extra
    // entry.
    EXPECT_EQ (entriesOf (folder), entriesBefore) << "a temporary file was left behind";

    if (targetTextBefore.isNotEmpty())
    {
        EXPECT_EQ (target.loadFileAsString(), targetTextBefore);
    }
}

INSTANTIATE_TEST_SUITE_P (Codes, PresetSaveFailure, ::testing::ValuesIn (saveFailureCases));

TEST_F (PresetStoreFixture, RejectedNamesAreNotSaved)
{
    // Blank, whitespace-only, dots-only, markup-only and reserved device names must all fail with
    // code 1.
    for (const auto* name : {"", "   ", "...", "<>", "con", "COM1.hal"})
    {
        const auto result = store().savePresetAs (name);
        EXPECT_EQ (result.code, 1) << "'" << name << "'";
        EXPECT_EQ (result.message, "Preset name sanitisation failed.");
    }

    // No rejected name may create anything in the user folder.
    EXPECT_TRUE (entriesOf (store().userFolder).empty());
}

TEST_F (PresetStoreFixture, StateThatCannotBeSerialisedIsNotSaved)
{
    const auto target = store().userFolder.getChildFile ("Nothing.hal");
    // An invalid ValueTree replaces the live state, which the store must report as code 7 without
    // writing a file.
    processor.parameterState.state = juce::ValueTree();

    const auto result = store().saveStateToFile (target);

    EXPECT_EQ (result.code, 7);
    EXPECT_EQ (result.message, "Could not serialise preset state.");
    EXPECT_TRUE (entriesOf (store().userFolder).empty());
}

TEST_F (PresetStoreFixture, SavesUnderTheSanitisedNameInTheUserFolderReplacingTheOldFile)
{
    const auto target = store().userFolder.getChildFile ("My Preset.hal");
    writeText (target, "older version");
    setReal ("inputGain", -6.0f);

    // The sanitised form of this name is "My Preset", the file written above. The save must
    // replace that file, leaving it the folder's only entry and holding the new gain.
    const auto result = store().savePresetAs ("  My:Preset?.hal ");

    EXPECT_EQ (result.code, 0);
    EXPECT_TRUE (result.message.isEmpty());
    EXPECT_EQ (entriesOf (store().userFolder), std::set<juce::String>{"My Preset.hal"});
    EXPECT_TRUE (target.loadFileAsString().contains ("<PARAM id=\"inputGain\" value=\"-6.0\"/>"));
}

TEST_F (PresetStoreFixture, SavedFileIsTheWholeLiveTreeInJucesTextFormat)
{
    processor.parameterState.state.setProperty ("isStateA", 1, nullptr);
    processor.parameterState.state.setProperty ("presetName", "Kept", nullptr);
    const auto target = store().userFolder.getChildFile ("Format.hal");

    ASSERT_EQ (store().saveStateToFile (target).code, 0);

    const auto text = target.loadFileAsString();
    // Requires the XML declaration, a blank line using CRLF endings, and the QuorvelParamsV2 root
    // element.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<QuorvelParamsV2 "));
    EXPECT_TRUE (text.endsWith ("</QuorvelParamsV2>\r\n"));
    // Once every CRLF is removed, no bare LF may remain.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    EXPECT_FALSE (text.contains ("isStateA"));
    // Requires filterOffSentinelsVersion and the kept presetName in the file, while the session
    // flag isStateA is left out.
    EXPECT_TRUE (text.contains ("filterOffSentinelsVersion=\"1\""));
    EXPECT_TRUE (text.contains ("presetName=\"Kept\""));

    // The session property goes from the file only, never from the live state.
    EXPECT_TRUE (processor.parameterState.state.hasProperty ("isStateA"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // Requires exactly 20 children, and that each id in ParameterIds::all is found among them.
    EXPECT_EQ (xml->getNumChildElements(), 20);

    for (const auto* id : ParameterIds::all)
        EXPECT_NE (xml->getChildByAttribute ("id", id), nullptr) << id;
}

// Every name the sanitiser accepts must make a preset that can be saved, found in the listing,
// resolved from its key and loaded again: a ".." inside a name, a name starting with "~" (a
// home folder to JUCE) and a name whose UTF-8 form is longer than a file name may be.
TEST_F (PresetStoreFixture, EveryAcceptedNameSavesListsAndLoadsAgain)
{
    // A character that takes four bytes in UTF-8. Sixty-four of them make a 256-byte name, which
    // is longer than a file name may be.
    const juce::String fourByteCharacter (juce::CharPointer_UTF8 ("\xf0\x9f\x98\x80"));

    for (const auto& name : {juce::String ("Mix..Bus"), juce::String ("~Lead"),
                             juce::String::repeatedString (fourByteCharacter, 64)})
    {
        // Only the first ten characters go into the trace, to keep the long name readable.
        SCOPED_TRACE (name.substring (0, 10).toStdString());
        // The gain is set to 3 before saving and to -5 before loading, so only a real load brings
        // 3 back.
        setReal ("inputGain", 3.0f);

        const auto result = store().savePresetAs (name);
        EXPECT_EQ (result.code, 0) << result.message;

        if (result.code != 0)
            continue;

        // A preset's key is the "User/" prefix followed by the sanitised name, the same form
        // listPresetKeys reports.
        const auto key = "User/" + PresetStore::sanitisePresetName (name);
        EXPECT_TRUE (store().listPresetKeys().contains (key));
        const auto file = store().resolvePresetFile (key);
        EXPECT_TRUE (file.existsAsFile());
        EXPECT_TRUE (file.isAChildOf (store().userFolder));

        setReal ("inputGain", -5.0f);
        store().loadPresetFile (file);
        EXPECT_FLOAT_EQ (getReal ("inputGain"), 3.0f);
        // Each file is deleted so the final check can require an empty user folder.
        EXPECT_TRUE (file.deleteFile());
    }

    EXPECT_TRUE (entriesOf (store().userFolder).empty());
}
