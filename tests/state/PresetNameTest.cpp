/*
 * Checks PresetStore's name rules with no fixture. sanitisePresetName turns a typed name into a
 * file base name, and resourceNameForPresetFile maps a factory file name to its embedded resource.
 * A sanitised name turns reserved and control characters into spaces and collapses double spaces.
 * It drops one .hal and trims trailing dots and spaces. It rejects device names, and is cut to 64
 * code points and to 200 bytes of UTF-8, with the same trimming after the cut.
 */
#include "state/EmbeddedResources.h"
#include "state/PresetStore.h"

#include <gtest/gtest.h>

namespace
{
juce::String repeated (const char* utf8, int times)
{
    // Repeats a UTF-8 string, so counts below are of whole code points, not bytes.
    return juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 (utf8)), times);
}

/** A name as typed and the file base name it must give ("" when the name is rejected). */
struct NameCase
{
    const char* label;
    juce::String name;
    // Empty when the name must be rejected.
    juce::String expected;
};

void PrintTo (const NameCase& c, std::ostream* os) { *os << c.label; }

// Device names are rejected in any letter case and with any extension, but only as the whole first
// part of the name: COM0, COM10, LPT, CONSOLE, and "con" later in a name, are kept. For the byte
// limit, 70 four-byte code points cut to 50, which is 200 bytes. 49 of them plus a space make 197
// bytes, the next would pass 200, and the trailing space is then trimmed. 64 dots plus x cut to 64
// dots, which trim to nothing.
const std::vector<NameCase> nameCases{
    {"reserved characters", "  My:Preset?.hal ", "My Preset"},
    {"double space", "a  b", "a b"},
    {"trailing dots", "Name...", "Name"},
    {"trailing dots and spaces", "Name . . ", "Name"},
    {"extension in upper case", "Kick.HAL", "Kick"},
    {"only one extension dropped", "Kick.hal.hal", "Kick.hal"},
    {"inner dot kept", "Mix.v2", "Mix.v2"},
    {"leading dot kept", " .hidden", ".hidden"},
    {"every forbidden character", "a/b\\c|d*e\"f<g>h", "a b c d e f g h"},
    {"control characters", "Tab\tName\nTwo", "Tab Name Two"},
    {"con", "con", ""},
    {"Con.txt", "Con.txt", ""},
    {"com1", "com1", ""},
    {"LPT9", "LPT9", ""},
    {"NUL with two dots", "nul.a.b", ""},
    {"aux", "AUX", ""},
    {"prn", "Prn.hal", ""},
    {"COM0", "COM0", "COM0"},
    {"COM10", "COM10", "COM10"},
    {"LPT", "LPT", "LPT"},
    {"CONSOLE", "CONSOLE", "CONSOLE"},
    {"device name later on", "My con", "My con"},
    {"dots only", "...", ""},
    {"forbidden only", "<>", ""},
    {"empty", "", ""},
    {"white space only", " \t ", ""},
    {"extension only", ".hal", ""},
    {"70 characters", repeated ("a", 70), repeated ("a", 64)},
    {"exactly 64 characters", repeated ("b", 64), repeated ("b", 64)},
    {"70 two-byte code points", repeated ("\xc3\xa9", 70), repeated ("\xc3\xa9", 64)},
    {"70 four-byte code points: 200 bytes of UTF-8", repeated ("\xf0\x9f\x98\x80", 70),
     repeated ("\xf0\x9f\x98\x80", 50)},
    {"64 three-byte code points fit", repeated ("\xe2\x82\xac", 64), repeated ("\xe2\x82\xac", 64)},
    {"byte cut lands after a space", repeated ("\xf0\x9f\x98\x80", 49) + " " + repeated ("\xf0\x9f\x98\x80", 10),
     repeated ("\xf0\x9f\x98\x80", 49)},
    {"cut lands after a space", repeated ("a", 63) + " bbbbbb", repeated ("a", 63)},
    {"cut lands after dots", repeated ("a", 62) + "..xyz", repeated ("a", 62)},
    {"cut leaves only dots", repeated (".", 64) + "x", ""},
};

class PresetNameSanitising : public ::testing::TestWithParam<NameCase>
{
};
} // namespace

TEST_P (PresetNameSanitising, GivesASafeFileBaseNameOrRejects)
{
    const auto& c = GetParam();
    EXPECT_EQ (PresetStore::sanitisePresetName (c.name), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Names, PresetNameSanitising, ::testing::ValuesIn (nameCases));

TEST (PresetResourceNames, FollowTheIdentifierRule)
{
    // Each character that is not a letter or digit becomes an underscore, and a name starting with
    // a digit gains a leading one, so 666.hal gives _666_hal.
    EXPECT_EQ (PresetStore::resourceNameForPresetFile ("Default.hal"), "Default_hal");
    EXPECT_EQ (PresetStore::resourceNameForPresetFile ("666.hal"), "_666_hal");
    EXPECT_EQ (PresetStore::resourceNameForPresetFile ("QUOR Rooms.hal"), "QUOR_Rooms_hal");
    EXPECT_EQ (PresetStore::resourceNameForPresetFile ("a-b+c.hal"), "a_b_c_hal");
}

TEST (PresetResourceNames, NameAnEmbeddedPresetForEveryFactoryFile)
{
    const auto& names = PresetStore::getFactoryPresetFileNames();
    // There are 21 factory files with Default.hal first, and each must name an embedded resource
    // of at least one byte.
    ASSERT_EQ (names.size(), 21);
    EXPECT_EQ (names[0], "Default.hal");

    for (const auto& name : names)
    {
        int size = 0;
        const auto* data =
            BinaryData::getNamedResource (PresetStore::resourceNameForPresetFile (name).toRawUTF8(), size);
        EXPECT_NE (data, nullptr) << name;
        EXPECT_GT (size, 0) << name;
    }
}
