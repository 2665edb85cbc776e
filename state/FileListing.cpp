/*
 * Lists matching regular files in a folder tree without looping through symbolic links. findFiles
 * keeps two work lists: folders reached directly go on a stack and are always taken first, while
 * links to folders wait in a queue. Each folder is canonicalised and skipped when its real path
 * was already searched. isRegularFile asks std::filesystem with an error code, so a broken link or
 * a missing file reads as not regular instead of throwing. toPath builds the path from wide
 * characters on Windows and from a std::string elsewhere.
 */
#include "state/FileListing.h"

#include <deque>
#include <filesystem>
#include <set>

namespace
{
std::filesystem::path toPath (const juce::File& file)
{
#ifdef JUCE_WINDOWS
    return std::filesystem::path (file.getFullPathName().toWideCharPointer());
#else
    return std::filesystem::path (file.getFullPathName().toStdString());
#endif
}

bool matchesAny (const juce::String& fileName, const juce::StringArray& wildcards)
{
    for (const auto& wildcard : wildcards)
        if (fileName.matchesWildcard (wildcard, !juce::File::areFileNamesCaseSensitive()))
            return true;

    return false;
}
} // namespace

namespace FileListing
{
bool isRegularFile (const juce::File& file)
{
    if (file == juce::File())
        return false;

    std::error_code error;
    return std::filesystem::is_regular_file (std::filesystem::status (toPath (file), error));
}

juce::Array<juce::File> findFiles (const juce::File& folder, bool recursive, const juce::String& wildcard)
{
    juce::Array<juce::File> found;

    if (folder == juce::File())
        return found;

    // Quotes may wrap a pattern, and "*.hal; *.txt" gives two patterns after trimming. An empty
    // wildcard gives no patterns, so nothing is found.
    auto wildcards = juce::StringArray::fromTokens (wildcard, ";,", "\"'");
    wildcards.trim();
    wildcards.removeEmptyStrings();

    // The real folders already searched, each by its path with every link resolved.
    std::set<std::filesystem::path> searched;
    std::vector<juce::File> direct{folder};
    std::deque<juce::File> linked;

    while (!direct.empty() || !linked.empty())
    {
        juce::File current;

        if (!direct.empty())
        {
            current = direct.back();
            direct.pop_back();
        }
        else
        {
            current = linked.front();
            linked.pop_front();
        }

        std::error_code error;
        const auto realPath = std::filesystem::canonical (toPath (current), error);

        // A folder whose real path cannot be resolved is skipped, and so is one already searched;
        // the second check is what ends a link leading back into the tree.
        if (error || !searched.insert (realPath).second)
            continue;

        for (const auto& entry :
             juce::RangedDirectoryIterator (current, false, "*", juce::File::findFilesAndDirectories))
        {
            const auto& file = entry.getFile();

            if (entry.isDirectory())
            {
                if (!recursive)
                    continue;

                if (file.isSymbolicLink())
                    linked.push_back (file);
                else
                    direct.push_back (file);
            }
            else if (matchesAny (file.getFileName(), wildcards) && isRegularFile (file))
            {
                found.add (file);
            }
        }
    }

    return found;
}
} // namespace FileListing
