/*
 * Checks how a preset store lays out its folders, installs the embedded factory presets once per
 * process, and moves older preset files into the user folder. Constructing a PresetStore for a
 * name creates the root with Factory and User below it. The first store since
 * resetFactoryInstallForTesting installs the factory files, and each store migrates a root
 * Default.hal and loose root presets. Installed files are compared byte for byte with the embedded
 * resources. Migration must take the first free numbered name and never overwrite a file or
 * folder.
 */
#include "PresetStoreFixture.h"
#include "state/EmbeddedResources.h"

namespace
{
// Looks up the resource under the name the store derives from the file name. A name with no
// resource gives an empty block rather than failing.
juce::MemoryBlock embeddedBytes (const juce::String& fileName)
{
    int size = 0;
    const auto* data =
        BinaryData::getNamedResource (PresetStore::resourceNameForPresetFile (fileName).toRawUTF8(), size);
    return data != nullptr ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

/** Each install test stands for a process of its own: the first store it makes is the first
    of its "process". */
class PresetInstallTest : public PresetStoreFixture
{
protected:
    // Resetting both before and after keeps the once-per-process install flag from carrying over,
    // so each test starts as a fresh process and leaves the next one so.
    void SetUp() override { PresetStore::resetFactoryInstallForTesting(); }
    void TearDown() override { PresetStore::resetFactoryInstallForTesting(); }
};
} // namespace

TEST_F (PresetInstallTest, FirstStoreCreatesTheFoldersAndInstallsEveryFactoryPreset)
{
    // presetRootFor gives the root that a store of this name would use, so the folder can be
    // checked absent before the store exists.
    const auto root = presetRootFor ("Fresh");
    ASSERT_FALSE (root.exists());

    PresetStore fresh (processor.parameterState, "Fresh");

    EXPECT_EQ (fresh.presetRoot, root);
    EXPECT_EQ (fresh.factoryFolder, root.getChildFile ("Factory"));
    EXPECT_EQ (fresh.userFolder, root.getChildFile ("User"));
    EXPECT_TRUE (fresh.factoryFolder.isDirectory());
    EXPECT_TRUE (fresh.userFolder.isDirectory());

    for (const auto& name : PresetStore::getFactoryPresetFileNames())
    {
        const auto file = fresh.factoryFolder.getChildFile (name);
        ASSERT_TRUE (file.existsAsFile()) << name;
        EXPECT_EQ (bytesOf (file), embeddedBytes (name)) << name;
    }

    // 21 matches the count of factory file names, so any extra entry, such as a leftover temporary
    // file, raises the count.
    EXPECT_EQ (entriesOf (fresh.factoryFolder).size(), 21u) << "no temporary files left behind";
    EXPECT_TRUE (entriesOf (fresh.userFolder).empty());
}

// The flag set by the first store stops the second from installing: a deleted factory file stays
// deleted and an edited Default.hal keeps its text.
TEST_F (PresetInstallTest, LaterStoresOfTheProcessInstallNothing)
{
    PresetStore first (processor.parameterState, "Once");
    const auto factory = first.factoryFolder;
    const auto edited = juce::String ("<QuorvelParamsV2/>");

    ASSERT_TRUE (factory.getChildFile ("Bass Bus.hal").deleteFile());
    writeText (factory.getChildFile ("Default.hal"), edited);

    PresetStore second (processor.parameterState, "Once");

    EXPECT_FALSE (factory.getChildFile ("Bass Bus.hal").exists());
    EXPECT_EQ (factory.getChildFile ("Default.hal").loadFileAsString(), edited);
}

TEST_F (PresetInstallTest, NextProcessRewritesDefaultAndRestoresMissingPresetsButKeepsEditedOnes)
{
    juce::File factory;
    {
        // This store is destroyed at the end of the scope, before the factory files are edited.
        PresetStore first (processor.parameterState, "Again");
        factory = first.factoryFolder;
    }

    const auto edited = juce::String ("<QuorvelParamsV2 edited=\"1\"/>");
    writeText (factory.getChildFile ("Default.hal"), edited);
    writeText (factory.getChildFile ("Crunchy.hal"), edited);
    ASSERT_TRUE (factory.getChildFile ("Bass Bus.hal").deleteFile());

    // Resetting the flag stands for a new process. The next store installs again, rewriting the
    // edited Default.hal and restoring Bass Bus.hal, while the edited Crunchy.hal is left as it
    // is.
    PresetStore::resetFactoryInstallForTesting();
    PresetStore nextProcess (processor.parameterState, "Again");

    EXPECT_EQ (bytesOf (factory.getChildFile ("Default.hal")), embeddedBytes ("Default.hal"));
    EXPECT_EQ (bytesOf (factory.getChildFile ("Bass Bus.hal")), embeddedBytes ("Bass Bus.hal"));
    EXPECT_EQ (factory.getChildFile ("Crunchy.hal").loadFileAsString(), edited);
}

// With Default.hal deleted, the second store writes it from the parameter state, so the 3.5 set
// just before must appear in the PARAM child with id inputGain.
TEST_F (PresetInstallTest, MissingDefaultIsWrittenFromTheLiveState)
{
    PresetStore first (processor.parameterState, "NoDefault");
    const auto defaultFile = first.factoryFolder.getChildFile ("Default.hal");
    ASSERT_TRUE (defaultFile.deleteFile());

    setReal ("inputGain", 3.5f);
    PresetStore second (processor.parameterState, "NoDefault");

    ASSERT_TRUE (defaultFile.existsAsFile());
    const auto xml = juce::XmlDocument::parse (defaultFile);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("QuorvelParamsV2"));
    auto* inputGain = xml->getChildByAttribute ("id", "inputGain");
    ASSERT_NE (inputGain, nullptr);
    EXPECT_FLOAT_EQ ((float) inputGain->getDoubleAttribute ("value"), 3.5f);
}

TEST_F (PresetInstallTest, InstallWithoutOverwriteLeavesAnExistingFileAlone)
{
    PresetStore installed (processor.parameterState, "Single");
    const auto target = installed.factoryFolder.getChildFile ("Pump It.hal");
    writeText (target, "mine");

    // Without overwrite, an existing file is kept even though it differs from the embedded bytes;
    // with overwrite, it is replaced by them.
    installed.installFactoryPreset ("Pump It.hal", false);
    EXPECT_EQ (target.loadFileAsString(), "mine");

    installed.installFactoryPreset ("Pump It.hal", true);
    EXPECT_EQ (bytesOf (target), embeddedBytes ("Pump It.hal"));

    // A name without an embedded preset writes nothing.
    installed.installFactoryPreset ("Not Shipped.hal", true);
    EXPECT_FALSE (installed.factoryFolder.getChildFile ("Not Shipped.hal").exists());
}

//==============================================================================
namespace
{
/** How many "User Default (Legacy)" names are taken already, and where the legacy file goes. */
struct LegacyDefaultCase
{
    // From 0 to 2: how many names from the taken list already exist in User before the store is
    // made.
    int takenNames;
    const char* expectedName;
};

void PrintTo (const LegacyDefaultCase& c, std::ostream* os) { *os << c.takenNames << " taken"; }

class LegacyDefaultMigration : public PresetStoreFixture, public ::testing::WithParamInterface<LegacyDefaultCase>
{
};

// With n names taken, the legacy file takes the next one: with 1 taken, " 2" is free; with 2
// taken, " 3" is free.
const LegacyDefaultCase legacyDefaultCases[]{
    {0, "User Default (Legacy).hal"},
    {1, "User Default (Legacy) 2.hal"},
    {2, "User Default (Legacy) 3.hal"},
};
} // namespace

TEST_P (LegacyDefaultMigration, MovesTheOldDefaultToTheFirstFreeNumberedName)
{
    const auto& c = GetParam();
    const auto root = presetRootFor ("Legacy");
    const juce::String taken[]{"User Default (Legacy).hal", "User Default (Legacy) 2.hal"};

    writeText (root.getChildFile ("Default.hal"), "legacy default");
    // The factory folder must hold a Default.hal for the root one to be moved, as the next test
    // shows.
    writeText (root.getChildFile ("Factory/Default.hal"), "factory default");

    for (int i = 0; i < c.takenNames; ++i)
        writeText (root.getChildFile ("User").getChildFile (taken[i]), "taken");

    PresetStore migrated (processor.parameterState, "Legacy");

    EXPECT_FALSE (root.getChildFile ("Default.hal").exists());
    EXPECT_EQ (migrated.userFolder.getChildFile (c.expectedName).loadFileAsString(), "legacy default");

    // Files that already held the taken names keep their own text, so migration never writes over
    // them.
    for (int i = 0; i < c.takenNames; ++i)
        EXPECT_EQ (migrated.userFolder.getChildFile (taken[i]).loadFileAsString(), "taken");
}

INSTANTIATE_TEST_SUITE_P (Numbering, LegacyDefaultMigration, ::testing::ValuesIn (legacyDefaultCases));

TEST_F (PresetStoreFixture, LegacyDefaultStaysWhileTheFactoryFolderHasNone)
{
    const auto legacy = store().presetRoot.getChildFile ("Default.hal");
    writeText (legacy, "legacy default");
    // With no factory Default.hal, migrateLegacyDefaultPreset leaves the root Default.hal in place
    // and unchanged.
    ASSERT_TRUE (store().factoryFolder.getChildFile ("Default.hal").deleteFile());

    store().migrateLegacyDefaultPreset();

    EXPECT_EQ (legacy.loadFileAsString(), "legacy default");
}

// Kick.hal and Kick 2.hal are taken in User, so the root Kick.hal lands as Kick 3.hal, while
// Snare.hal keeps its name. Notes.txt is not a preset and Other/Deep.hal is not at the root, so
// both stay where they are.
TEST_F (PresetStoreFixture, RootPresetsMoveIntoTheUserFolderUnderAFreeName)
{
    const auto root = presetRootFor ("Flat");
    writeText (root.getChildFile ("Kick.hal"), "old kick");
    writeText (root.getChildFile ("Snare.hal"), "old snare");
    writeText (root.getChildFile ("Notes.txt"), "notes");
    writeText (root.getChildFile ("Other/Deep.hal"), "deep");
    writeText (root.getChildFile ("User/Kick.hal"), "user kick");
    writeText (root.getChildFile ("User/Kick 2.hal"), "user kick 2");

    PresetStore migrated (processor.parameterState, "Flat");
    const auto user = migrated.userFolder;

    EXPECT_FALSE (root.getChildFile ("Kick.hal").exists());
    EXPECT_FALSE (root.getChildFile ("Snare.hal").exists());
    EXPECT_EQ (user.getChildFile ("Kick.hal").loadFileAsString(), "user kick");
    EXPECT_EQ (user.getChildFile ("Kick 2.hal").loadFileAsString(), "user kick 2");
    EXPECT_EQ (user.getChildFile ("Kick 3.hal").loadFileAsString(), "old kick");
    EXPECT_EQ (user.getChildFile ("Snare.hal").loadFileAsString(), "old snare");
    EXPECT_TRUE (root.getChildFile ("Notes.txt").existsAsFile());
    EXPECT_TRUE (root.getChildFile ("Other/Deep.hal").existsAsFile());
}

// A folder named Pad.hal counts as taken, so the root Pad.hal goes to Pad 2.hal and the folder
// stays a folder.
TEST_F (PresetStoreFixture, RootPresetNeverReplacesAFolderOfTheSameName)
{
    const auto root = presetRootFor ("Clash");
    writeText (root.getChildFile ("Pad.hal"), "old pad");
    ASSERT_TRUE (root.getChildFile ("User/Pad.hal").createDirectory().wasOk());

    PresetStore migrated (processor.parameterState, "Clash");

    EXPECT_TRUE (migrated.userFolder.getChildFile ("Pad.hal").isDirectory());
    EXPECT_EQ (migrated.userFolder.getChildFile ("Pad 2.hal").loadFileAsString(), "old pad");
}
