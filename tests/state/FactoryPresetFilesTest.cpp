/*
 * Pins each of the 21 factory preset files to an exact text built from the table below. That text
 * holds the fourteen varying values plus six shared ones, written as PARAM elements in the order
 * std::map gives their IDs, under a QuorvelParamsV2 root with LF line endings. The same files must
 * also parse into a ValueTree of that shape and be taken by the processor without any value
 * moving. The Default row must equal every parameter's default, and the presets folder must hold
 * exactly these files. Editing a preset means changing its row here and its file together.
 */
#include "ResourcesFolder.h"
#include "TestEnvironment.h"
#include "engine/HalQuorvelAudioProcessor.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <map>

namespace
{
/** One factory preset: its name and the values that differ between presets, as the exact
    texts the file must hold, in the order of valueColumns.
*/
struct FactoryPresetRow
{
    const char* name;
    // Fourteen texts, each belonging to the entry of valueColumns at the same index.
    std::array<const char*, 14> values;
};

// Lets googletest name a failing parameter by its preset name instead of dumping the struct's
// bytes.
void PrintTo (const FactoryPresetRow& row, std::ostream* os) { *os << row.name; }

const std::array<const char*, 14> valueColumns{"cleanMode",  "clipMode",    "clarityOn", "depthGain", "toneTilt",
                                               "lowCutFreq", "highCutFreq", "fetMix",    "tubeMix",   "tapeMix",
                                               "ureiMix",    "sslMix",      "neveMix",   "outputGain"};

// clang-format off
const std::array<FactoryPresetRow, 21> factoryPresets { {
    { "Default", { "0.0", "1.0", "1.0", "0.00", "0.00", "0.0", "20001.0", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00" } },
    { "666", { "1.0", "2.0", "0.0", "6.66", "0.00", "0.0", "20001.0", "6.66", "6.66", "6.66", "6.66", "6.66", "6.66", "0.00" } },
    { "Add Juice To Loops", { "0.0", "1.0", "1.0", "1.17", "0.67", "71.0", "9000.0", "14.58", "15.37", "6.68", "13.04", "0.00", "5.99", "0.00" } },
    { "Add Life To MIDI Drums", { "0.0", "1.0", "1.0", "3.00", "2.00", "45.0", "20001.0", "10.00", "5.00", "5.00", "10.00", "5.00", "5.00", "0.00" } },
    { "Bass Bus", { "0.0", "1.0", "1.0", "3.21", "1.06", "71.0", "9000.0", "2.00", "3.00", "2.00", "7.00", "0.00", "1.00", "0.00" } },
    { "Crunchy", { "0.0", "1.0", "0.0", "2.49", "8.10", "181.0", "20001.0", "22.38", "40.27", "44.80", "23.65", "64.82", "34.77", "-4.27" } },
    { "Drum Bus", { "2.0", "1.0", "1.0", "2.00", "2.00", "27.0", "20001.0", "5.00", "5.00", "2.00", "5.00", "1.00", "1.00", "0.00" } },
    { "El Puncho", { "1.0", "1.0", "0.0", "0.00", "-2.07", "0.0", "20001.0", "20.00", "50.00", "22.19", "47.34", "100.00", "0.00", "-10.76" } },
    { "Make It Crunchy", { "2.0", "1.0", "1.0", "0.00", "0.00", "0.0", "20001.0", "0.00", "50.00", "0.00", "50.00", "0.00", "50.00", "0.00" } },
    { "Make That Kick Slap", { "2.0", "1.0", "1.0", "0.00", "2.00", "150.0", "9000.0", "10.93", "46.71", "0.00", "31.41", "0.00", "0.00", "0.00" } },
    { "Mix Bus Light Push", { "2.0", "1.0", "1.0", "1.00", "1.00", "20.0", "20001.0", "1.00", "6.69", "1.44", "6.93", "4.40", "8.91", "0.00" } },
    { "Mix Bus Magic", { "0.0", "1.0", "1.0", "0.00", "0.50", "30.0", "20001.0", "0.50", "5.00", "0.00", "2.94", "3.00", "3.00", "0.00" } },
    { "Old Radio", { "1.0", "1.0", "0.0", "2.49", "-2.15", "400.0", "2781.0", "29.28", "55.92", "67.21", "43.46", "64.82", "34.77", "-4.27" } },
    { "Overheads Shine", { "0.0", "1.0", "1.0", "0.00", "2.97", "393.0", "20001.0", "14.95", "20.76", "10.49", "15.93", "12.08", "0.00", "0.00" } },
    { "QUOR Rooms", { "1.0", "2.0", "0.0", "5.47", "0.00", "59.0", "4743.0", "29.40", "0.71", "41.74", "15.00", "0.00", "9.86", "0.00" } },
    { "Pump It", { "1.0", "1.0", "0.0", "0.00", "-2.07", "0.0", "20001.0", "100.00", "50.00", "0.00", "50.00", "0.00", "0.00", "0.00" } },
    { "Snare Sample To Organic", { "0.0", "1.0", "1.0", "2.60", "1.47", "0.0", "20001.0", "8.89", "21.33", "27.26", "23.45", "21.23", "0.00", "0.00" } },
    { "Tape Crunch", { "1.0", "1.0", "1.0", "2.29", "-1.04", "47.0", "11001.0", "17.61", "0.00", "100.00", "0.00", "0.00", "0.00", "0.00" } },
    { "Vox Starting Point", { "0.0", "1.0", "1.0", "-2.40", "1.10", "71.0", "20001.0", "10.00", "10.00", "0.00", "10.00", "0.00", "0.00", "0.00" } },
    { "Warm Vox", { "0.0", "1.0", "1.0", "0.00", "-1.11", "102.0", "20001.0", "41.35", "33.60", "16.39", "25.82", "18.91", "8.44", "0.00" } },
    { "What A Kick", { "0.0", "1.0", "1.0", "6.39", "5.93", "43.0", "20001.0", "5.66", "13.66", "30.37", "11.34", "0.00", "0.00", "-4.27" } },
} };
// clang-format on

/** All 20 value texts of a preset, keyed by parameter ID (std::map keeps them in ID order). */
std::map<juce::String, juce::String> expectedValues (const FactoryPresetRow& row)
{
    // The six values every preset shares; with the fourteen columns they make the 20 entries the
    // tests assert, as long as no column repeats one of these IDs.
    std::map<juce::String, juce::String> values{{"autoGainOn", "0.0"}, {"bypassOn", "0.0"},  {"globalMix", "100.0"},
                                                {"inputGain", "0.00"}, {"outputHpf", "0.0"}, {"outputLpf", "20001.0"}};

    for (size_t i = 0; i < valueColumns.size(); ++i)
        values[valueColumns[i]] = row.values[i];

    // Mix Bus Magic is the only row whose output filter values differ from the shared ones.
    if (juce::String (row.name) == "Mix Bus Magic")
    {
        values["outputHpf"] = "30.0";
        values["outputLpf"] = "18000.0";
    }

    return values;
}

// A file name is the preset name with .hal appended and its spaces kept, for example presets/Bass
// Bus.hal.
juce::File presetFile (const FactoryPresetRow& row)
{
    return getResourcesFolder().getChildFile ("presets").getChildFile (juce::String (row.name) + ".hal");
}

class FactoryPresetFileTest : public ::testing::TestWithParam<FactoryPresetRow>
{
};

TEST_P (FactoryPresetFileTest, FileIsExactlyTheExpectedText)
{
    const auto values = expectedValues (GetParam());
    ASSERT_EQ (values.size(), 20u);

    juce::String expected;
    expected << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             << "\n"
             << "<QuorvelParamsV2 filterOffSentinelsVersion=\"1\">\n";

    // Iterating the map emits one line per ID in sorted order, indented by two spaces, exactly as
    // the file must be written.
    for (const auto& [id, value] : values)
        expected << "  <PARAM id=\"" << id << "\" value=\"" << value << "\"/>\n";

    expected << "</QuorvelParamsV2>\n";

    const auto file = presetFile (GetParam());
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    // The file is read as raw bytes and decoded once, so the comparison sees its content
    // unchanged, line endings included.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());

    EXPECT_EQ (text.toStdString(), expected.toStdString());
    // Exact equality already excludes CR, since the expected text has only LF; this check gives a
    // failure that names CRLF line endings directly.
    EXPECT_FALSE (text.containsChar ('\r'));
}

TEST_P (FactoryPresetFileTest, ParsesIntoTheParameterTree)
{
    const auto values = expectedValues (GetParam());

    auto xml = juce::XmlDocument::parse (presetFile (GetParam()));
    ASSERT_NE (xml, nullptr);

    const auto tree = juce::ValueTree::fromXml (*xml);
    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getType().toString(), "QuorvelParamsV2");
    ASSERT_EQ (tree.getNumProperties(), 1);
    EXPECT_EQ (tree.getProperty ("filterOffSentinelsVersion").toString(), "1");
    // Children are compared in step with the sorted map, so the PARAM elements in the file must
    // follow the map's ID order.
    ASSERT_EQ (tree.getNumChildren(), (int) values.size());

    auto expected = values.begin();

    for (const auto& child : tree)
    {
        EXPECT_EQ (child.getType().toString(), "PARAM");
        EXPECT_EQ (child.getProperty ("id").toString(), expected->first);
        EXPECT_EQ (child.getProperty ("value").toString(), expected->second) << expected->first;
        // Also checks that the property converts to the same number as the expected text, and not
        // only to the same characters.
        EXPECT_DOUBLE_EQ ((double) child.getProperty ("value"), expected->second.getDoubleValue()) << expected->first;
        ++expected;
    }
}

TEST_P (FactoryPresetFileTest, ProcessorTakesEveryValueAsWritten)
{
    // A value off the parameter's range or grid would be moved by the parameter and the preset
    // would not sound as listed.
    TemporaryApplicationDataFolder applicationData;
    HalQuorvelAudioProcessor processor;

    auto xml = juce::XmlDocument::parse (presetFile (GetParam()));
    ASSERT_NE (xml, nullptr);
    processor.parameterState.replaceState (juce::ValueTree::fromXml (*xml));

    for (const auto& [id, value] : expectedValues (GetParam()))
    {
        const auto* raw = processor.parameterState.getRawParameterValue (id);
        ASSERT_NE (raw, nullptr) << id;
        // Raw parameter values are floats, hence the 1e-4 tolerance against the text read as a
        // float.
        EXPECT_NEAR (raw->load(), value.getFloatValue(), 1.0e-4f) << id;
    }
}

TEST (FactoryPresetFolderTest, DefaultHoldsTheParameterDefaults)
{
    TemporaryApplicationDataFolder applicationData;
    HalQuorvelAudioProcessor processor;

    const auto values = expectedValues (factoryPresets.front());
    ASSERT_EQ (juce::String (factoryPresets.front().name), "Default");

    for (const auto& [id, value] : values)
    {
        auto* parameter = processor.parameterState.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        // getDefaultValue is normalised; convertFrom0to1 maps it back to the parameter's own units
        // before it is compared with the preset text.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), value.getFloatValue()) << id;
    }
}

std::string presetTestName (const ::testing::TestParamInfo<FactoryPresetRow>& info)
{
    // Test names allow only letters, digits and underscores.
    auto name = juce::String (info.param.name).replaceCharacter (' ', '_');
    // Spaces become underscores and a leading digit gets an underscore prefix, so 666 becomes _666
    // and Add Juice To Loops becomes Add_Juice_To_Loops.
    return (juce::CharacterFunctions::isDigit (name[0]) ? "_" + name : name).toStdString();
}

INSTANTIATE_TEST_SUITE_P (FactoryPresets, FactoryPresetFileTest, ::testing::ValuesIn (factoryPresets), presetTestName);

TEST (FactoryPresetFolderTest, HoldsExactlyTheFactoryPresets)
{
    juce::StringArray expected;

    for (const auto& row : factoryPresets)
        expected.add (juce::String (row.name) + ".hal");

    juce::StringArray found;

    // Lists only files directly inside the folder, so a stray file of any extension makes the two
    // lists differ.
    for (const auto& entry : juce::RangedDirectoryIterator (getResourcesFolder().getChildFile ("presets"), false, "*",
                                                            juce::File::findFiles))
        found.add (entry.getFile().getFileName());

    // Both lists are sorted case-sensitively and joined with a bar, so a mismatch shows up as one
    // readable string difference.
    expected.sort (false);
    found.sort (false);
    EXPECT_EQ (found.joinIntoString ("|").toStdString(), expected.joinIntoString ("|").toStdString());
}
} // namespace
