/*
 * Checks that loading a preset file sets the parameters from it, and leaves the live state alone
 * when the file is not a preset. The file's root type is compared with the fixed type
 * QuorvelParamsV2, and each PARAM child is applied by id. A parameter the file lacks, or gives a
 * non-finite value, takes its default. Line ends, attribute order and white space must not matter,
 * and the file is applied as read: presetName is kept, isStateA dropped, and no migration property
 * added.
 */
#include "PresetStoreFixture.h"

#include <map>

namespace
{
/** A value for every parameter, none of them its default. */
const std::map<juce::String, float> everyParameterChanged{
    {"bypassOn", 1.0f},      {"inputGain", 4.25f},   {"outputGain", -3.5f},    {"depthGain", 2.75f},
    {"toneTilt", -1.5f},     {"lowCutFreq", 120.0f}, {"highCutFreq", 9000.0f}, {"outputHpf", 35.0f},
    {"outputLpf", 15000.0f}, {"fetMix", 12.5f},      {"tubeMix", 33.0f},       {"tapeMix", 47.25f},
    {"ureiMix", 5.0f},       {"sslMix", 66.0f},      {"neveMix", 8.5f},        {"autoGainOn", 1.0f},
    {"clarityOn", 0.0f},     {"cleanMode", 2.0f},    {"clipMode", 0.0f},       {"globalMix", 75.0f},
};

/** A preset file written by hand, and what the live state must hold after loading it. */
struct LoadCase
{
    const char* label;
    const char* text;
};

void PrintTo (const LoadCase& c, std::ostream* os) { *os << c.label; }

// All four texts encode the same four values and must give the same live state.
const LoadCase equivalentFiles[]{
    {"LF line ends", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<QuorvelParamsV2 filterOffSentinelsVersion=\"1\">\n"
                     "  <PARAM id=\"bypassOn\" value=\"1.0\"/>\n  <PARAM id=\"inputGain\" value=\"5.5\"/>\n"
                     "  <PARAM id=\"lowCutFreq\" value=\"120.0\"/>\n  <PARAM id=\"clipMode\" value=\"2.0\"/>\n"
                     "</QuorvelParamsV2>\n"},
    {"CR LF line ends",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<QuorvelParamsV2 filterOffSentinelsVersion=\"1\">\r\n"
     "  <PARAM id=\"bypassOn\" value=\"1.0\"/>\r\n  <PARAM id=\"inputGain\" value=\"5.5\"/>\r\n"
     "  <PARAM id=\"lowCutFreq\" value=\"120.0\"/>\r\n  <PARAM id=\"clipMode\" value=\"2.0\"/>\r\n"
     "</QuorvelParamsV2>\r\n"},
    {"attributes in the other order, children shuffled, no header",
     "<QuorvelParamsV2 filterOffSentinelsVersion=\"1\"><PARAM value=\"2\" id=\"clipMode\"/>"
     "<PARAM value=\"120\" id=\"lowCutFreq\"/><PARAM value=\"5.5\" id=\"inputGain\"/>"
     "<PARAM value=\"1\" id=\"bypassOn\"/></QuorvelParamsV2>"},
    {"extra white space everywhere",
     "  <?xml version=\"1.0\"?>\n\t<QuorvelParamsV2\n   filterOffSentinelsVersion = \"1\" >\n\n"
     "\t\t<PARAM   id = \"inputGain\"\tvalue=\"5.50\"  />\r\n<PARAM id=\"clipMode\" value=\"2\" />"
     "<PARAM id=\"lowCutFreq\" value=\" 120 \"/>\n<PARAM id=\"bypassOn\" value=\"1\"/>\n</QuorvelParamsV2>   \n"},
};

class PresetFileReading : public PresetStoreFixture, public ::testing::WithParamInterface<LoadCase>
{
};
} // namespace

TEST_F (PresetStoreFixture, SavedFileReadBackRestoresEveryParameter)
{
    std::map<juce::String, float> saved;

    for (const auto& [id, value] : everyParameterChanged)
    {
        setReal (id.toRawUTF8(), value);
        // The value read back is kept rather than the one set, so a parameter that rounds its
        // value is compared with what it really holds.
        saved[id] = getReal (id.toRawUTF8());
        ASSERT_NEAR (saved[id], value, 1.0e-3f) << id;
    }

    // A code of 0 is taken here as success.
    ASSERT_EQ (store().savePresetAs ("Everything").code, 0);

    // Returning every parameter to its default means any value the load fails to set shows as a
    // mismatch.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());

    ASSERT_EQ (getReal ("inputGain"), 0.0f);

    store().loadPresetFile (store().resolvePresetFile ("User/Everything"));

    for (const auto& [id, value] : saved)
        EXPECT_NEAR (getReal (id.toRawUTF8()), value, 1.0e-4f) << id;
}

TEST_P (PresetFileReading, LineEndsAttributeOrderAndLayoutDoNotMatter)
{
    // outputGain is moved off its default, so the file, which lacks it, must bring it back to 0.
    setReal ("outputGain", 7.0f);
    const auto file = store().userFolder.getChildFile ("Written By Hand.hal");
    writeText (file, GetParam().text);

    store().loadPresetFile (file);

    EXPECT_FLOAT_EQ (getReal ("bypassOn"), 1.0f);
    EXPECT_FLOAT_EQ (getReal ("inputGain"), 5.5f);
    EXPECT_FLOAT_EQ (getReal ("lowCutFreq"), 120.0f);
    EXPECT_FLOAT_EQ (getReal ("clipMode"), 2.0f);
    EXPECT_FLOAT_EQ (getReal ("outputGain"), 0.0f) << "a parameter the file lacks takes its default";
    // outputLpf is absent from every case too, so it must read 20001, its default.
    EXPECT_FLOAT_EQ (getReal ("outputLpf"), 20001.0f);
}

INSTANTIATE_TEST_SUITE_P (Files, PresetFileReading, ::testing::ValuesIn (equivalentFiles));

TEST_F (PresetStoreFixture, FilesThatAreNotPresetsLeaveTheLiveStateUnchanged)
{
    // The root type is compared with its letter case. A text with no closing tag, no XML or
    // nothing at all gives no document, and each case must leave the state alone.
    const LoadCase refused[]{
        {"foreign root", "<OtherPlugin><PARAM id=\"inputGain\" value=\"9\"/></OtherPlugin>"},
        {"foreign root in another letter case",
         "<quorvelparamsv2><PARAM id=\"inputGain\" value=\"9\"/></quorvelparamsv2>"},
        {"unparsable", "<QuorvelParamsV2><PARAM id=\"inputGain\" value=\"9\"/>"},
        {"not XML", "inputGain = 9"},
        {"empty", ""},
    };

    setReal ("inputGain", 2.0f);
    setReal ("clipMode", 0.0f);
    // presetName is set so that a load which replaced the tree, not just the parameters, would
    // show.
    processor.parameterState.state.setProperty ("presetName", "Live", nullptr);

    for (const auto& c : refused)
    {
        const auto file = store().userFolder.getChildFile ("Refused.hal");
        writeText (file, c.text);

        store().loadPresetFile (file);

        EXPECT_TRUE (processor.parameterState.state.hasType ("QuorvelParamsV2")) << c.label;
        EXPECT_EQ (processor.parameterState.state.getProperty ("presetName").toString(), "Live") << c.label;
        EXPECT_FLOAT_EQ (getReal ("inputGain"), 2.0f) << c.label;
        EXPECT_FLOAT_EQ (getReal ("clipMode"), 0.0f) << c.label;
    }

    // A missing file and a folder must be refused in the same way.
    store().loadPresetFile (store().userFolder.getChildFile ("Missing.hal"));
    store().loadPresetFile (store().userFolder);
    EXPECT_FLOAT_EQ (getReal ("inputGain"), 2.0f);
}

TEST_F (PresetStoreFixture, FileIsAppliedAsReadWithoutMigrationAndWithoutTheSlotFlag)
{
    const auto file = store().userFolder.getChildFile ("Old Scheme.hal");
    writeText (file, "<QuorvelParamsV2 isStateA=\"1\" presetName=\"Old\">"
                     "<PARAM id=\"lowCutFreq\" value=\"11\"/><PARAM id=\"highCutFreq\" value=\"19999\"/>"
                     "</QuorvelParamsV2>");

    store().loadPresetFile (file);

    EXPECT_FLOAT_EQ (getReal ("lowCutFreq"), 11.0f);
    EXPECT_FLOAT_EQ (getReal ("highCutFreq"), 19999.0f);

    const auto& live = processor.parameterState.state;
    // isStateA in the file is not carried into the live tree.
    EXPECT_FALSE (live.hasProperty ("isStateA"));
    EXPECT_FALSE (live.hasProperty ("filterOffSentinelsVersion")) << "a preset file is not migrated";
    EXPECT_EQ (live.getProperty ("presetName").toString(), "Old");

    // The next save writes the kept property back.
    const auto saved = store().userFolder.getChildFile ("Saved Again.hal");
    // The presetName kept in the tree goes back out on the next save.
    ASSERT_EQ (store().saveStateToFile (saved).code, 0);
    EXPECT_TRUE (saved.loadFileAsString().contains ("presetName=\"Old\""));
}

// A host restore on another thread replaces the live tree while the editor loads a preset, so the
// file's type is compared with the fixed type of the parameter tree, never read from the live tree
// (which would be a read of a tree another thread is replacing).
TEST_F (PresetStoreFixture, FileTypeIsComparedWithTheFixedTypeNotTheLiveTree)
{
    const auto file = store().userFolder.getChildFile ("Fixed.hal");
    writeText (file, "<QuorvelParamsV2><PARAM id=\"inputGain\" value=\"4.0\"/></QuorvelParamsV2>");
    // The live tree is swapped for one of another type. The load must still accept the file and
    // leave a tree of the fixed type.
    processor.parameterState.state = juce::ValueTree ("TreeBeingReplaced");

    store().loadPresetFile (file);

    EXPECT_TRUE (processor.parameterState.state.hasType ("QuorvelParamsV2"));
    EXPECT_FLOAT_EQ (getReal ("inputGain"), 4.0f);
}

// JUCE reads "nan" and "inf" as numbers; a parameter must never take them.
TEST_F (PresetStoreFixture, NonFiniteValuesTakeTheParameterDefault)
{
    // 1e39 is beyond the float range, so of these only sslMix's 25 is a usable value; the other
    // four must take their default of 0.
    const auto file = store().userFolder.getChildFile ("NotANumber.hal");
    writeText (file, "<QuorvelParamsV2><PARAM id=\"inputGain\" value=\"nan\"/><PARAM id=\"tubeMix\" value=\"-inf\"/>"
                     "<PARAM id=\"fetMix\" value=\"1e39\"/><PARAM id=\"sslMix\" value=\"25\"/>"
                     "<PARAM id=\"tapeMix\" value=\"1e11111111111\"/></QuorvelParamsV2>");
    // inputGain starts at 2, so falling back to its default is a visible change.
    setReal ("inputGain", 2.0f);

    store().loadPresetFile (file);

    EXPECT_FLOAT_EQ (getReal ("inputGain"), 0.0f);
    EXPECT_FLOAT_EQ (getReal ("tubeMix"), 0.0f);
    EXPECT_FLOAT_EQ (getReal ("fetMix"), 0.0f);
    EXPECT_FLOAT_EQ (getReal ("sslMix"), 25.0f);
    EXPECT_FLOAT_EQ (getReal ("tapeMix"), 0.0f) << "an exponent too long for JUCE's reader";
}
