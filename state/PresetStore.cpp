#include "state/PresetStore.h"
#include "state/EmbeddedResources.h"
#include "state/FileListing.h"
#include "state/ParameterStateTree.h"
#include "state/XmlInputGuard.h"

#include <atomic>

namespace
{
constexpr int outputBufferBytes = 32768;
constexpr int maxNameCodePoints = 64;

// File systems allow 255 bytes (UTF-16 units on Windows) per name. The temporary file of a save
// adds "_temp", up to eight hex digits and ".hal" to the name; what is left keeps room for the
// number JUCE adds when even that name is taken. 64 characters of up to three bytes always fit.
constexpr size_t maxNameUtf8Bytes = 200;
const char* const sessionPropertyIsStateA = "isStateA";
const char* const defaultPresetFileName = "Default.hal";

/** Set by the first factory install of the process; the library's other stores skip theirs. */
std::atomic<bool>& factoryInstallDone()
{
    static std::atomic<bool> done{false};
    return done;
}

juce::File makePresetRoot (const juce::String& productFolderName)
{
    const auto applicationData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

    // Without a home for the presets the store works with nothing, rather than with folders
    // that would land in the file system's root.
    if (applicationData.getFullPathName().isEmpty())
        return {};

    return applicationData.getChildFile ("Halvren").getChildFile (productFolderName).getChildFile ("Presets");
}

juce::File childOf (const juce::File& folder, const char* name)
{
    return folder == juce::File() ? juce::File() : folder.getChildFile (name);
}

juce::String removeTrailingSpacesAndDots (juce::String text)
{
    while (text.endsWithChar (' ') || text.endsWithChar ('.'))
        text = text.dropLastCharacters (1);

    return text;
}

/** folder/relativePath, always below the folder: getChildFile would read a path starting with "~"
    as a home folder ("~Lead.hal" as the home of a user "Lead.hal"). */
juce::File fileBelow (const juce::File& folder, const juce::String& relativePath)
{
    const auto separator = juce::File::getSeparatorChar();
    return juce::File (folder.getFullPathName() + separator + relativePath.replaceCharacter ('/', separator));
}

bool hasParentSegment (const juce::String& path)
{
    return juce::StringArray::fromTokens (path, "/", "").contains ("..");
}

juce::String dropPresetExtension (const juce::String& text)
{
    if (text.endsWithIgnoreCase (PresetStore::presetExtension))
        return text.dropLastCharacters (4).trim();

    return text;
}

bool isReservedDeviceName (const juce::String& name)
{
    const auto device = name.upToFirstOccurrenceOf (".", false, false).toUpperCase();

    if (device == "CON" || device == "PRN" || device == "AUX" || device == "NUL")
        return true;

    if (device.length() == 4 && (device.startsWith ("COM") || device.startsWith ("LPT")))
    {
        const auto lastCharacter = device[3];
        return lastCharacter >= '1' && lastCharacter <= '9';
    }

    return false;
}
} // namespace

//==============================================================================
PresetStore::PresetStore (juce::AudioProcessorValueTreeState& parameterState, const juce::String& productFolderName) :
    presetRoot (makePresetRoot (productFolderName)), factoryFolder (childOf (presetRoot, "Factory")),
    userFolder (childOf (presetRoot, "User")), owner (parameterState)
{
    if (presetRoot == juce::File())
        return;

    presetRoot.createDirectory();
    factoryFolder.createDirectory();
    userFolder.createDirectory();

    installFactoryPresets();

    const auto defaultFile = factoryFolder.getChildFile (defaultPresetFileName);

    if (!defaultFile.existsAsFile())
        saveStateToFile (defaultFile);

    migrateLegacyDefaultPreset();
    migrateLegacyRootPresets();
}

//==============================================================================
juce::StringArray PresetStore::listPresetKeys() const
{
    juce::StringArray keys;

    if (!presetRoot.isDirectory())
        return keys;

    for (const auto& file : FileListing::findFiles (presetRoot, true, presetWildcard))
        keys.add (file.getRelativePathFrom (presetRoot)
                      .replaceCharacter ('\\', '/')
                      .upToLastOccurrenceOf (presetExtension, false, false));

    keys.sort (true);
    return keys;
}

juce::File PresetStore::resolvePresetFile (const juce::String& key) const
{
    auto path = dropPresetExtension (key.trim().replaceCharacter ('\\', '/'));

    while (path.startsWithChar ('/'))
        path = path.substring (1);

    while (path.contains ("//"))
        path = path.replace ("//", "/");

    // Only a whole ".." segment climbs; "Mix..Bus" is an ordinary name that the sanitiser accepts.
    if (path.isEmpty() || hasParentSegment (path) || path.containsChar (':') || presetRoot == juce::File())
        return {};

    const auto fileName = path + presetExtension;

    // A name that JUCE reads as absolute ("~user/...") would otherwise escape the folder it was
    // meant for, so every candidate must still lie below the folder it was made from.
    if (!path.containsChar ('/'))
    {
        const auto userFile = userFolder.getChildFile (fileName);

        if (userFile.existsAsFile() && userFile.isAChildOf (userFolder))
            return userFile;
    }

    const auto candidate = presetRoot.getChildFile (fileName);
    return candidate.isAChildOf (presetRoot) ? candidate : juce::File();
}

juce::File PresetStore::getUserPresetFile (const juce::String& name) const
{
    const auto sanitised = sanitisePresetName (name);

    if (sanitised.isEmpty() || userFolder == juce::File())
        return {};

    const auto file = fileBelow (userFolder, sanitised + presetExtension);
    return file.isAChildOf (userFolder) ? file : juce::File();
}

//==============================================================================
PresetResult PresetStore::savePresetAs (const juce::String& name)
{
    const auto sanitised = sanitisePresetName (name);

    if (sanitised.isEmpty())
        return makePresetResult (PresetResult::invalidName);

    return saveStateToFile (getUserPresetFile (sanitised));
}

PresetResult PresetStore::saveStateToFile (const juce::File& target)
{
    const auto check = checkPresetTarget (target);

    if (!check.wasSaved())
        return check;

    auto tree = owner.copyState();
    tree.removeProperty (sessionPropertyIsStateA, nullptr);

    const auto xml = tree.createXml();

    if (xml == nullptr)
        return makePresetResult (PresetResult::stateNotSerialisable);

    juce::MemoryOutputStream text;
    xml->writeTo (text);

    return makePresetResult (writeThroughTemporaryFile (target, text.getData(), text.getDataSize(), 0));
}

void PresetStore::loadPresetFile (const juce::File& file)
{
    // Too large, broken or hostile text is refused before it is parsed.
    const auto xml = XmlInputGuard::parseFile (file);

    if (xml == nullptr)
        return;

    auto tree = juce::ValueTree::fromXml (*xml);

    // Any other well-formed XML would otherwise replace the whole parameter tree and leave every
    // parameter at its default without a word. The type is fixed, so it is compared without
    // reading the live tree, which a host restore may be replacing on another thread.
    if (!tree.isValid() || !tree.hasType (StateTree::getTreeType()))
        return;

    tree.removeProperty (sessionPropertyIsStateA, nullptr);
    replaceParameterState (owner, tree);
}

//==============================================================================
juce::String PresetStore::sanitisePresetName (const juce::String& name)
{
    const auto withoutExtension = dropPresetExtension (name.trim());
    const juce::String forbidden ("\"*/:<>?\\|");
    juce::String replaced;

    for (auto p = withoutExtension.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        replaced += (c < 32 || forbidden.containsChar (c)) ? juce::juce_wchar (' ') : c;
    }

    auto result = replaced.trim();

    while (result.contains ("  "))
        result = result.replace ("  ", " ");

    result = removeTrailingSpacesAndDots (result).trim();

    if (result.isEmpty() || result == "." || result == "..")
        return {};

    if (result.length() > maxNameCodePoints)
        result = removeTrailingSpacesAndDots (result.substring (0, maxNameCodePoints).trim()).trim();

    if (result.getNumBytesAsUTF8() > maxNameUtf8Bytes)
    {
        while (result.getNumBytesAsUTF8() > maxNameUtf8Bytes)
            result = result.dropLastCharacters (1);

        result = removeTrailingSpacesAndDots (result.trim()).trim();
    }

    if (isReservedDeviceName (result))
        return {};

    return result.trim();
}

PresetResult PresetStore::checkPresetTarget (const juce::File& target)
{
    const auto parent = target.getParentDirectory();

    if (!parent.isDirectory() && parent.createDirectory().failed())
        return makePresetResult (PresetResult::folderError);

    const auto& accessed = target.existsAsFile() ? target : parent;

    if (!accessed.hasWriteAccess())
        return makePresetResult (PresetResult::noWriteAccess);

    return makePresetResult (PresetResult::saved);
}

juce::String PresetStore::resourceNameForPresetFile (const juce::String& fileName)
{
    juce::String identifier;

    for (auto p = fileName.getCharPointer(); !p.isEmpty(); ++p)
        identifier += juce::CharacterFunctions::isLetterOrDigit (*p) ? *p : juce::juce_wchar ('_');

    if (juce::CharacterFunctions::isDigit (identifier[0]))
        identifier = "_" + identifier;

    return identifier;
}

//==============================================================================
const juce::StringArray& PresetStore::getFactoryPresetFileNames()
{
    static const juce::StringArray names{
        defaultPresetFileName,
        "666.hal",
        "Add Juice To Loops.hal",
        "Add Life To MIDI Drums.hal",
        "Bass Bus.hal",
        "Crunchy.hal",
        "Drum Bus.hal",
        "El Puncho.hal",
        "Make It Crunchy.hal",
        "Make That Kick Slap.hal",
        "Mix Bus Light Push.hal",
        "Mix Bus Magic.hal",
        "Old Radio.hal",
        "Overheads Shine.hal",
        "QUOR Rooms.hal",
        "Pump It.hal",
        "Snare Sample To Organic.hal",
        "Tape Crunch.hal",
        "Vox Starting Point.hal",
        "Warm Vox.hal",
        "What A Kick.hal",
    };

    return names;
}

void PresetStore::installFactoryPresets()
{
    auto expected = false;

    if (!factoryInstallDone().compare_exchange_strong (expected, true))
        return;

    const auto& names = getFactoryPresetFileNames();

    for (int i = 0; i < names.size(); ++i)
        installFactoryPreset (names[i], i == 0);
}

void PresetStore::installFactoryPreset (const juce::String& fileName, bool overwrite)
{
    if (factoryFolder == juce::File())
        return;

    const auto target = fileBelow (factoryFolder, fileName);

    if (!overwrite && target.existsAsFile())
        return;

    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceNameForPresetFile (fileName).toRawUTF8(), size);

    if (data == nullptr || size < 1)
    {
        if (fileName.equalsIgnoreCase (defaultPresetFileName))
            saveStateToFile (target);

        return;
    }

    if (!checkPresetTarget (target).wasSaved())
        return;

    writeThroughTemporaryFile (target, data, (size_t) size, juce::TemporaryFile::useHiddenFile);
}

void PresetStore::resetFactoryInstallForTesting() { factoryInstallDone().store (false); }

//==============================================================================
void PresetStore::migrateLegacyDefaultPreset()
{
    if (presetRoot == juce::File())
        return;

    const auto legacyDefault = presetRoot.getChildFile (defaultPresetFileName);

    if (!FileListing::isRegularFile (legacyDefault) ||
        !factoryFolder.getChildFile (defaultPresetFileName).existsAsFile())
        return;

    const juce::String baseName ("User Default (Legacy)");
    moveIntoFolder (legacyDefault, findFreeName (userFolder, baseName + presetExtension, baseName));
}

void PresetStore::migrateLegacyRootPresets()
{
    if (!presetRoot.isDirectory())
        return;

    for (const auto& file : FileListing::findFiles (presetRoot, false, presetWildcard))
    {
        if (!file.existsAsFile() || file.isAChildOf (factoryFolder) || file.isAChildOf (userFolder))
            continue;

        const auto baseName = file.getFileNameWithoutExtension();

        if (baseName.isEmpty())
            continue;

        moveIntoFolder (file, findFreeName (userFolder, file.getFileName(), baseName));
    }
}

//==============================================================================
int PresetStore::writeThroughTemporaryFile (const juce::File& target, const void* data, size_t numBytes,
                                            int temporaryFileOptions)
{
    // The temporary file is deleted when this object goes, whatever happened on the way.
    juce::TemporaryFile temporary (target, temporaryFileOptions);

    {
        juce::FileOutputStream out (temporary.getFile(), outputBufferBytes);

        if (out.failedToOpen())
            return PresetResult::temporaryFileError;

        const auto written = out.write (data, numBytes);
        out.flush();

        if (!written || out.getStatus().failed())
            return PresetResult::writeError;
    }

    // A short write during the final flush leaves the stream's status untouched, so only the
    // size on disk tells a complete file from a cut one; a cut one must never become a preset.
    if (temporary.getFile().getSize() != (juce::int64) numBytes)
        return PresetResult::writeError;

    if (!temporary.overwriteTargetFileWithTemporary() || !target.existsAsFile() || target.getSize() <= 0)
        return PresetResult::commitError;

    return PresetResult::saved;
}

void PresetStore::moveIntoFolder (const juce::File& source, const juce::File& destination)
{
    if (source.moveFileTo (destination))
        return;

    if (source.copyFileTo (destination))
        source.deleteFile();
}

juce::File PresetStore::findFreeName (const juce::File& folder, const juce::String& firstName,
                                      const juce::String& baseName)
{
    // Anything already there counts as taken: moving onto an empty folder would delete it.
    auto candidate = fileBelow (folder, firstName);

    for (int number = 2; candidate.exists(); ++number)
        candidate = fileBelow (folder, baseName + " " + juce::String (number) + presetExtension);

    return candidate;
}
