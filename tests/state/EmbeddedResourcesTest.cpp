/*
 * Checks the embedded asset table against the files under resources/. Every listed preset and
 * font, and each listed image whose file exists, must be embedded byte for byte under its
 * identifier with its original filename, and the table must hold nothing else.
 * BinaryData::getNamedResource must miss on null, empty and near-miss names, and on names that
 * share an identifier's hash, and it must report size 0 on a miss. GeneratedBinaryData's lookup is
 * shown to match by hash alone, which is why the twin test checks both lookups. An asset added to
 * resources must also be added to these lists, or the table test fails.
 */
#include "ResourcesFolder.h"

#include "state/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

namespace
{
/** One asset of the library: its identifier and its source file under resources/. */
struct ResourceEntry
{
    const char* identifier;
    const char* sourceFile;
};

// Identifiers replace spaces and the dot with underscores and prefix a leading digit with an
// underscore, as Add_Juice_To_Loops_hal and _666_hal show.
const ResourceEntry presetResources[]{
    {"Default_hal", "presets/Default.hal"},
    {"_666_hal", "presets/666.hal"},
    {"Add_Juice_To_Loops_hal", "presets/Add Juice To Loops.hal"},
    {"Add_Life_To_MIDI_Drums_hal", "presets/Add Life To MIDI Drums.hal"},
    {"Bass_Bus_hal", "presets/Bass Bus.hal"},
    {"Crunchy_hal", "presets/Crunchy.hal"},
    {"Drum_Bus_hal", "presets/Drum Bus.hal"},
    {"El_Puncho_hal", "presets/El Puncho.hal"},
    {"Make_It_Crunchy_hal", "presets/Make It Crunchy.hal"},
    {"Make_That_Kick_Slap_hal", "presets/Make That Kick Slap.hal"},
    {"Mix_Bus_Light_Push_hal", "presets/Mix Bus Light Push.hal"},
    {"Mix_Bus_Magic_hal", "presets/Mix Bus Magic.hal"},
    {"Old_Radio_hal", "presets/Old Radio.hal"},
    {"Overheads_Shine_hal", "presets/Overheads Shine.hal"},
    {"QUOR_Rooms_hal", "presets/QUOR Rooms.hal"},
    {"Pump_It_hal", "presets/Pump It.hal"},
    {"Snare_Sample_To_Organic_hal", "presets/Snare Sample To Organic.hal"},
    {"Tape_Crunch_hal", "presets/Tape Crunch.hal"},
    {"Vox_Starting_Point_hal", "presets/Vox Starting Point.hal"},
    {"Warm_Vox_hal", "presets/Warm Vox.hal"},
    {"What_A_Kick_hal", "presets/What A Kick.hal"},
};

const ResourceEntry fontResources[]{
    {"MontserratMedium_ttf", "fonts/MontserratMedium.ttf"},
    {"MontserratBold_ttf", "fonts/MontserratBold.ttf"},
    {"MontserratLight_ttf", "fonts/MontserratLight.ttf"},
    {"JostBlack_ttf", "fonts/JostBlack.ttf"},
};

// Embedded once their files are in resources/images.
const ResourceEntry imageResources[]{
    {"QUOR_BG_png", "images/QUOR_BG.png"},
    {"QUOR_BG_QUORTER_png", "images/QUOR_BG_QUORTER.png"},
    {"QUOR_BG_CLEAN_png", "images/QUOR_BG_CLEAN.png"},
    {"QUOR_Knob_Pink_png", "images/QUOR_Knob_Pink.png"},
    {"QUOR_Knob_Red_png", "images/QUOR_Knob_Red.png"},
    {"QUOR_Knob_Orange_png", "images/QUOR_Knob_Orange.png"},
    {"QUOR_Knob_Green_png", "images/QUOR_Knob_Green.png"},
    {"QUOR_Knob_Yellow_png", "images/QUOR_Knob_Yellow.png"},
    {"QUOR_Knob_Blue_png", "images/QUOR_Knob_Blue.png"},
    {"QUOR_Knob_Black_png", "images/QUOR_Knob_Black.png"},
    {"QUOR_Knob_White_png", "images/QUOR_Knob_White.png"},
};

// A missing or unreadable file gives an empty block; callers check existence and size first, so
// that case fails before any byte comparison.
juce::MemoryBlock loadSourceFile (const char* sourceFile)
{
    juce::MemoryBlock bytes;
    getResourcesFolder().getChildFile (sourceFile).loadFileAsData (bytes);
    return bytes;
}

/** The hash by which the generated lookup tells names apart: each byte taken as signed. */
uint32_t resourceNameHash (const std::string& name)
{
    uint32_t hash = 0;

    // Casting through signed char makes bytes of 0x80 and above add a negative amount, which the
    // unsigned arithmetic wraps modulo 2^32.
    for (const char c : name)
        hash = hash * 31u + (uint32_t) (int32_t) (signed char) c;

    return hash;
}

/** A name of the same hash as identifier but another text: raising one character by 1 and
    lowering the next by 31 leaves hash * 31 + next unchanged.
*/
std::string makeHashTwin (const std::string& identifier)
{
    auto twin = identifier;
    // Needs an identifier of at least two characters. The last two bytes a and b add 31a + b to
    // the hash; a + 1 and b - 31 add 31a + 31 + b - 31, the same amount, so Default_hal becomes
    // Default_hbM with an equal hash.
    const auto last = twin.size() - 1;
    twin[last - 1] = (char) (twin[last - 1] + 1);
    twin[last] = (char) (twin[last] - 31);
    return twin;
}

void expectEmbeddedCopyOf (const ResourceEntry& entry)
{
    SCOPED_TRACE (entry.identifier);

    const auto file = getResourcesFolder().getChildFile (entry.sourceFile);
    // A fatal assertion here only returns from this helper, so the calling loop goes on to the
    // next entry.
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
    const auto bytes = loadSourceFile (entry.sourceFile);

    int size = -1;
    const auto* data = BinaryData::getNamedResource (entry.identifier, size);
    ASSERT_NE (data, nullptr);
    // Comparing sizes first keeps the memcmp below within both buffers.
    ASSERT_EQ ((int64_t) size, file.getSize());
    EXPECT_EQ (std::memcmp (data, bytes.getData(), bytes.getSize()), 0);
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (entry.identifier), file.getFileName().toRawUTF8());
}

TEST (EmbeddedResourcesTest, EveryPresetAndFontIsAnExactCopyOfItsFile)
{
    for (const auto& entry : presetResources)
        expectEmbeddedCopyOf (entry);

    for (const auto& entry : fontResources)
        expectEmbeddedCopyOf (entry);
}

TEST (EmbeddedResourcesTest, EveryImagePresentIsAnExactCopyOfItsFile)
{
    for (const auto& entry : imageResources)
        if (getResourcesFolder().getChildFile (entry.sourceFile).existsAsFile())
            expectEmbeddedCopyOf (entry);
}

TEST (EmbeddedResourcesTest, TableHoldsExactlyTheKnownAssetsPresent)
{
    std::set<std::string> expected;

    for (const auto& entry : presetResources)
        expected.insert (entry.identifier);

    for (const auto& entry : fontResources)
        expected.insert (entry.identifier);

    for (const auto& entry : imageResources)
        if (getResourcesFolder().getChildFile (entry.sourceFile).existsAsFile())
            expected.insert (entry.identifier);

    // namedResourceList holds every embedded identifier; comparing the two as sets ignores order
    // and reports extra and missing names in one failure.
    std::set<std::string> embedded (BinaryData::namedResourceList,
                                    BinaryData::namedResourceList + BinaryData::namedResourceListSize);

    EXPECT_EQ (embedded, expected);
}

TEST (EmbeddedResourcesTest, SizeConstantsMatchTheArrays)
{
    struct Constant
    {
        const char* identifier;
        const char* data;
        int size;
    };

    const Constant constants[]{
        {"MontserratMedium_ttf", BinaryData::MontserratMedium_ttf, BinaryData::MontserratMedium_ttfSize},
        {"MontserratBold_ttf", BinaryData::MontserratBold_ttf, BinaryData::MontserratBold_ttfSize},
        {"MontserratLight_ttf", BinaryData::MontserratLight_ttf, BinaryData::MontserratLight_ttfSize},
        {"JostBlack_ttf", BinaryData::JostBlack_ttf, BinaryData::JostBlack_ttfSize},
        {"Default_hal", BinaryData::Default_hal, BinaryData::Default_halSize},
        {"_666_hal", BinaryData::_666_hal, BinaryData::_666_halSize},
        {"QUOR_Rooms_hal", BinaryData::QUOR_Rooms_hal, BinaryData::QUOR_Rooms_halSize},
    };

    for (const auto& constant : constants)
    {
        int size = 0;
        // The lookup must hand back the very array the named constant refers to, together with the
        // matching size constant.
        EXPECT_EQ (BinaryData::getNamedResource (constant.identifier, size), constant.data) << constant.identifier;
        EXPECT_EQ (size, constant.size) << constant.identifier;
    }
}

TEST (EmbeddedResourcesTest, NamesThatAreNotIdentifiersFindNothing)
{
    // The near misses cover the file name, case, surrounding spaces, a missing or extra character,
    // the path, the identifier without its leading underscore, and empty and null names.
    const char* const names[]{"Default.hal",    "Default",    "default_hal",  "DEFAULT_HAL",         "Default_hal ",
                              " Default_hal",   "Default_ha", "Default_hal_", "presets/Default.hal", "666_hal",
                              "QUOR Rooms.hal", "",           nullptr};

    for (const auto* name : names)
    {
        // Starting from a non-zero size proves that a miss writes 0 instead of leaving the
        // variable alone.
        int size = 12345;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr) << (name != nullptr ? name : "(null)");
        EXPECT_EQ (size, 0) << (name != nullptr ? name : "(null)");
    }
}

TEST (EmbeddedResourcesTest, NameSharingAnIdentifiersHashFindsNothing)
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const std::string identifier = BinaryData::namedResourceList[i];
        const auto twin = makeHashTwin (identifier);
        SCOPED_TRACE (identifier + " / " + twin);

        ASSERT_NE (twin, identifier);
        // Guards the helper itself, so a failure further down is about the lookup and not about a
        // twin that does not collide.
        ASSERT_EQ (resourceNameHash (twin), resourceNameHash (identifier));

        // The generated lookup goes by the hash alone and would answer the twin.
        int hashOnlySize = 0;
        EXPECT_NE (GeneratedBinaryData::getNamedResource (twin.c_str(), hashOnlySize), nullptr);

        int size = 12345;
        EXPECT_EQ (BinaryData::getNamedResource (twin.c_str(), size), nullptr);
        EXPECT_EQ (size, 0);
    }
}
} // namespace
