#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** The one way in for XML that comes from outside: preset files, the host's state blob, the slot
    blocks inside it and the slot clipboard.

    JUCE's XML parser trusts its input. It recurses once per nesting level, so deeply nested text
    exhausts the stack; it steps over the terminating zero after a broken UTF-8 lead byte and after
    a character reference cut off by the end of the text; it loops for ever on a processing
    instruction followed by text inside an element; and a document type declaration lets a file
    pull in other files through external entities. The guard refuses such
    text before JUCE sees it. Everything this plug-in writes itself passes unchanged.
*/
namespace XmlInputGuard
{
/** The largest text accepted: a preset file is about 1 KB and a host blob about 3 KB. */
inline constexpr size_t maxTextBytes = 64 * 1024;

/** The most element tags accepted. The parser can nest no deeper than the tags it opens, so
    this bounds the nesting depth, and with it the stack the parser needs, on any host thread.
    A preset has 21 tags, a slot block 20 and a host blob 6. */
inline constexpr int maxElementTags = 256;

/** True when the text may be handed to JUCE's parser: at most maxTextBytes, valid UTF-8 (a
    leading byte-order mark allowed), no more than maxElementTags tags, no processing instruction
    other than a leading XML declaration, no document type declaration, and no end inside a
    character reference. The text ends at numBytes or at its first zero byte, whichever comes
    first. */
bool isAcceptable (const char* text, size_t numBytes);

/** Parses text that the guard accepts; null when it is refused or is not well-formed XML. */
std::unique_ptr<juce::XmlElement> parseText (const char* text, size_t numBytes);

/** As juce::AudioProcessor::getXmlFromBinary (JUCE's binary envelope: a magic number, the text
    length, the UTF-8 text), with the text through the guard. */
std::unique_ptr<juce::XmlElement> parseBinaryEnvelope (const void* data, size_t numBytes);

/** Reads and parses a file through the guard; a file larger than maxTextBytes, or one that is not
    a regular file (see FileListing::isRegularFile), is not read. */
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);

/** False for number text that JUCE's number reader cannot take safely: an exponent of more than
    nine significant digits overflows the int it is read into. Such text is not a number. */
bool isReadableNumber (const juce::String& text);
} // namespace XmlInputGuard
