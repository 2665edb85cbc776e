/*
 * Checks how a preset key becomes a file under the preset root and how the root's files become
 * keys. resolvePresetFile trims the key, turns backslashes into slashes and collapses repeated
 * slashes. It ensures the name ends in one lower-case .hal. It gives an empty File for any key
 * that would leave the root, holds a colon or starts with a tilde. A bare key prefers an existing
 * user preset. listPresetKeys lists regular .hal files below the root with one extension stripped,
 * and the processor's default key falls back through what is on disk.
 */
#include "PresetStoreFixture.h"

namespace
{
/** A key and the file it must resolve to, relative to the preset root ("" for an empty File). */
struct KeyCase
{
    const char* key;
    // Relative to the preset root. An empty string means the key must give an empty File.
    const char* expected;
};

void PrintTo (const KeyCase& c, std::ostream* os) { *os << "'" << c.key << "'"; }

// For example, "Loose .hal " is trimmed, its extension dropped and the space before it trimmed,
// giving Loose.hal. Keys such as ".hal" and "/" leave no name at all and are rejected.
const KeyCase keyCases[]{
    {" Factory\\Default.HAL ", "Factory/Default.hal"},
    {"/User//My Preset", "User/My Preset.hal"},
    {"User/My Preset.hal", "User/My Preset.hal"},
    {"Factory/Drums/Kick", "Factory/Drums/Kick.hal"},
    {"///Factory///Drums//Kick", "Factory/Drums/Kick.hal"},
    {"Loose", "Loose.hal"},
    {"Loose .hal ", "Loose.hal"},
    {"", ""},
    {"   ", ""},
    {"/", ""},
    {".hal", ""},
    {" / .HAL", ""},
    {"..", ""},
    {"../x", ""},
    {"User/../../x", ""},
    {"..\\Factory\\Default", ""},
    {"C:x", ""},
    {"Factory/a:b", ""},
    {"~/x", ""},
    {"~root/x", ""},
};

class PresetKeyResolution : public PresetStoreFixture, public ::testing::WithParamInterface<KeyCase>
{
};
} // namespace

TEST_P (PresetKeyResolution, ResolvesInsideTheRootOrNotAtAll)
{
    const auto& c = GetParam();
    const auto resolved = store().resolvePresetFile (c.key);
    const juce::String expected (c.expected);

    // A rejected key must equal a default File, and its resolved path is printed on failure.
    if (expected.isEmpty())
        EXPECT_EQ (resolved, juce::File()) << resolved.getFullPathName();
    else
        EXPECT_EQ (resolved, store().presetRoot.getChildFile (expected));
}

INSTANTIATE_TEST_SUITE_P (Keys, PresetKeyResolution, ::testing::ValuesIn (keyCases));

TEST_F (PresetStoreFixture, BareKeyPrefersAnExistingUserPreset)
{
    // Before any user file exists, a bare key resolves at the root even though no file is there.
    EXPECT_EQ (store().resolvePresetFile ("Default"), store().presetRoot.getChildFile ("Default.hal"));

    writeText (store().userFolder.getChildFile ("Default.hal"), "x");
    EXPECT_EQ (store().resolvePresetFile ("Default"), store().userFolder.getChildFile ("Default.hal"));
    EXPECT_EQ (store().resolvePresetFile (" Default.hal "), store().userFolder.getChildFile ("Default.hal"));

    // A key with a folder never looks into the user folder.
    EXPECT_EQ (store().resolvePresetFile ("Factory/Default"), store().factoryFolder.getChildFile ("Default.hal"));
}

TEST_F (PresetStoreFixture, BareKeyThatReadsAsAnotherUsersHomeIsRejected)
{
    // "~name" is an absolute path to JUCE; an unknown user leaves it relative to the working
    // folder, where a file of that name must not be picked up.
    const auto previousWorkingFolder = juce::File::getCurrentWorkingDirectory();
    const auto workingFolder = applicationData.getHome().getChildFile ("working");
    ASSERT_TRUE (workingFolder.createDirectory().wasOk());
    ASSERT_TRUE (workingFolder.setAsCurrentWorkingDirectory());
    const juce::File planted (workingFolder.getFullPathName() + "/~nobody-here.hal");
    ASSERT_TRUE (planted.replaceWithText ("x"));

    const auto resolved = store().resolvePresetFile ("~nobody-here");

    // The working folder is put back before the check, so a failed expectation leaves it as it
    // was.
    previousWorkingFolder.setAsCurrentWorkingDirectory();
    EXPECT_EQ (resolved, juce::File()) << resolved.getFullPathName();
}

TEST_F (PresetStoreFixture, ListsEveryPresetFileBelowTheRootSortedIgnoringCase)
{
    const auto root = store().presetRoot;
    ASSERT_TRUE (root.deleteRecursively());

    // Of the last three, only x.hal.hal gives a key, with one extension stripped; notes.txt is not
    // a preset and Folder.hal is a folder.
    for (const auto* path : {"User/b.hal", "User/C.hal", "User/a.hal", "Factory/Drums/Kick.hal", "Loose.hal",
                             "User/x.hal.hal", "User/notes.txt", "User/Folder.hal/inside.txt"})
        writeText (root.getChildFile (path), "x");

    // Sorted ignoring case, so User/C comes after User/b.
    const juce::StringArray expected{"Factory/Drums/Kick", "Loose", "User/a", "User/b", "User/C", "User/x.hal"};
    EXPECT_EQ (store().listPresetKeys(), expected);
}

TEST_F (PresetStoreFixture, ListsNothingWithoutARootFolder)
{
    ASSERT_TRUE (store().presetRoot.deleteRecursively());
    EXPECT_TRUE (store().listPresetKeys().isEmpty());
}

// The default key falls back in order: Factory/Default while it exists, then a root Default.hal,
// then the first listed key. When nothing is listed it returns Factory/Default again, even though
// that file is gone.
TEST_F (PresetStoreFixture, DefaultKeyFollowsThePresetsOnDisk)
{
    const auto root = store().presetRoot;
    EXPECT_TRUE (processor.presetKeyExists ("Factory/Default"));
    EXPECT_EQ (processor.getDefaultPresetKey(), "Factory/Default");
    EXPECT_EQ (processor.getSlotPresetKey (0), "Factory/Default");
    EXPECT_EQ (processor.getSlotPresetKey (1), "Factory/Default");

    writeText (root.getChildFile ("Default.hal"), "x");
    ASSERT_TRUE (root.getChildFile ("Factory/Default.hal").deleteFile());
    EXPECT_EQ (processor.getDefaultPresetKey(), "Default");

    ASSERT_TRUE (root.deleteRecursively());
    writeText (root.getChildFile ("User/b.hal"), "x");
    writeText (root.getChildFile ("User/A.hal"), "x");
    EXPECT_EQ (processor.getDefaultPresetKey(), "User/A");

    ASSERT_TRUE (root.deleteRecursively());
    EXPECT_EQ (processor.getDefaultPresetKey(), "Factory/Default");
    EXPECT_FALSE (processor.presetKeyExists ("Factory/Default"));
    // A key that climbs out of the root and back in is rejected rather than found.
    EXPECT_FALSE (processor.presetKeyExists ("../Presets/Factory/Default"));
}
