/*
 * Checks that listing preset keys ends and names each regular preset file once, however the user
 * folder is arranged, and that a pipe named like a preset is never opened. Each FolderCase
 * arranges links or a pipe under the preset root after the test has already taken the listing it
 * expects. The case's extraKey is the only key the arrangement may add. The listing and the load
 * run while a HangWatchdog with the case label and hangTimeoutMs exists.
 */
#include "PresetStoreFixture.h"
#include "fuzz/StateInputChecks.h"

#include <sys/stat.h>
#include <unistd.h>

// Users fill the preset folders by hand, with links and whatever else a file system holds. A link
// that leads back into the tree must not make the listing repeat itself or never end, and a pipe
// or a device named like a preset must be neither listed nor opened: opening a pipe waits for a
// writer for ever.
namespace
{
// 30000 ms gives each guarded call thirty seconds.
constexpr int hangTimeoutMs = 30000;

// The target is stored in the link as given, so a relative target such as "." or ".." resolves
// against the folder that holds the link, not the working folder.
void makeLink (const juce::File& link, const juce::String& target)
{
    ASSERT_EQ (::symlink (target.toRawUTF8(), link.getFullPathName().toRawUTF8()), 0) << link.getFullPathName();
}

struct FolderCase
{
    const char* label;
    void (*arrange) (const juce::File& root, const juce::File& outside);
    // Without its .hal extension, as in "User/Linked" for a link named Linked.hal.
    const char* extraKey; // listed besides what was there before, or null
};

void PrintTo (const FolderCase& c, std::ostream* os) { *os << c.label; }

void writePreset (const juce::File& file)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (file.replaceWithText ("<QuorvelParamsV2 filterOffSentinelsVersion=\"1\"/>"));
}

// Only the outside folder and the link to a preset file add a key. Links back into the tree, a
// link to the factory folder, a broken link and a pipe must add nothing, so each file is listed
// once through its own path.
const FolderCase folderCases[] = {
    {"a link to its own folder",
     [] (const juce::File& root, const juce::File&) { makeLink (root.getChildFile ("User/self"), "."); }, nullptr},
    {"a link to the preset root",
     [] (const juce::File& root, const juce::File&) { makeLink (root.getChildFile ("User/up"), ".."); }, nullptr},
    {"links to its own folder and to the preset root",
     [] (const juce::File& root, const juce::File&)
     {
         makeLink (root.getChildFile ("User/self"), ".");
         makeLink (root.getChildFile ("User/up"), "..");
     },
     nullptr},
    {"a link to a folder outside, which links back to the root",
     [] (const juce::File& root, const juce::File& outside)
     {
         // This preset is reachable only through User/Shared, so it must be listed as
         // User/Shared/Outside. The back link to the root must not lead into a second walk of the
         // tree.
         writePreset (outside.getChildFile ("Shared/Outside.hal"));
         makeLink (outside.getChildFile ("Shared/back"), root.getFullPathName());
         makeLink (root.getChildFile ("User/Shared"), outside.getChildFile ("Shared").getFullPathName());
     },
     "User/Shared/Outside"},
    {"a link to the factory folder",
     [] (const juce::File& root, const juce::File&) { makeLink (root.getChildFile ("User/Mirror"), "../Factory"); },
     nullptr},
    {"a link to a preset file",
     [] (const juce::File& root, const juce::File&)
     { makeLink (root.getChildFile ("User/Linked.hal"), "../Factory/Default.hal"); },
     "User/Linked"},
    {"a broken link",
     [] (const juce::File& root, const juce::File&)
     { makeLink (root.getChildFile ("User/Dangling.hal"), "Missing.hal"); },
     nullptr},
    {"a pipe",
     [] (const juce::File& root, const juce::File&)
     { ASSERT_EQ (::mkfifo (root.getChildFile ("User/Pipe.hal").getFullPathName().toRawUTF8(), 0600), 0); },
     nullptr},
};

class PresetFolderListing : public PresetStoreFixture, public ::testing::WithParamInterface<FolderCase>
{
};
} // namespace

TEST_P (PresetFolderListing, EndsAndListsEveryRegularPresetFileOnce)
{
    const auto root = store().presetRoot;
    const auto outside = applicationData.getHome().getChildFile ("Elsewhere");
    writePreset (store().userFolder.getChildFile ("Mine.hal"));

    // Taken before arrange runs, so it holds only the plain tree, and arrange may then change it
    // by extraKey at most.
    auto expected = store().listPresetKeys();
    ASSERT_TRUE (expected.contains ("User/Mine"));
    GetParam().arrange (root, outside);

    if (GetParam().extraKey != nullptr)
        expected.add (GetParam().extraKey);

    // Sorted ignoring case, as the listing is, so the joined strings match only when both order
    // and content agree.
    expected.sort (true);

    const HangWatchdog watchdog (GetParam().label, hangTimeoutMs);
    // Joining with "|" makes a mismatch print both whole listings.
    EXPECT_EQ (store().listPresetKeys().joinIntoString ("|"), expected.joinIntoString ("|"));
}

INSTANTIATE_TEST_SUITE_P (Folders, PresetFolderListing, ::testing::ValuesIn (folderCases));

// No process writes to this pipe, so any open of it would wait. The watchdog scope covers both the
// store's load and the guarded parse.
TEST_F (PresetStoreFixture, APipeNamedLikeAPresetIsNeverOpened)
{
    const auto pipe = store().userFolder.getChildFile ("Pipe.hal");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    // inputGain is moved off its default first, so a load that reset the parameters would show in
    // the saved state.
    setReal ("inputGain", 2.0f);
    const auto before = StateInputChecks::saveState (processor);

    {
        const HangWatchdog watchdog ("loading a pipe", hangTimeoutMs);
        store().loadPresetFile (pipe);
        EXPECT_EQ (XmlInputGuard::parseFile (pipe), nullptr);
    }

    // The whole saved state must match what it was before, not just one parameter.
    EXPECT_EQ (StateInputChecks::saveState (processor), before);
}
