#pragma once

#include <juce_core/juce_core.h>

/** Listing and opening files in folders the user fills: the preset folders may hold symbolic
    links that lead back into themselves, and pipes or devices that block whoever opens them. */
namespace FileListing
{
/** True for a regular file or a symbolic link to one; false for a folder, a pipe, a socket, a
    device, a broken link or a missing file. Only such a file is ever opened for reading. */
bool isRegularFile (const juce::File& file);

/** The regular files in the folder whose names match the wildcard (as JUCE matches them: ';' or
    ',' separates patterns), hidden ones included, in no particular order. With recursive, folders
    below are searched too, symbolic links to folders followed, but every real folder at most
    once: a link back into the tree ends there, so the search always ends and finds each file
    once. Folders reached without a link are searched first, so a file is found under the path
    of its own folder rather than that of a link to it. */
juce::Array<juce::File> findFiles (const juce::File& folder, bool recursive, const juce::String& wildcard);
} // namespace FileListing
