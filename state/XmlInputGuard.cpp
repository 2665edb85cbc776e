#include "state/XmlInputGuard.h"
#include "state/FileListing.h"

#include <cstring>

namespace
{
constexpr juce::uint32 binaryXmlMagic = 0x21324356;
constexpr size_t binaryXmlHeaderBytes = 8;

/** The text's length up to its first zero byte, as JUCE's strings would read it. */
size_t lengthUpToZero (const char* text, size_t numBytes)
{
    const auto* zero = static_cast<const char*> (std::memchr (text, 0, numBytes));
    return zero != nullptr ? (size_t) (zero - text) : numBytes;
}

bool startsWith (const char* text, size_t numBytes, const char* prefix)
{
    const auto prefixBytes = std::strlen (prefix);
    return numBytes >= prefixBytes && std::memcmp (text, prefix, prefixBytes) == 0;
}

size_t byteOrderMarkBytes (const char* text, size_t numBytes)
{
    return startsWith (text, numBytes, "\xef\xbb\xbf") ? 3 : 0;
}

/** Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut sequence. */
bool isValidUtf8 (const unsigned char* text, size_t numBytes)
{
    for (size_t i = 0; i < numBytes;)
    {
        const auto lead = text[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        size_t extra = 0;
        juce::uint32 codePoint = 0, smallest = 0;

        if ((lead & 0xe0) == 0xc0)
        {
            extra = 1;
            codePoint = lead & 0x1fu;
            smallest = 0x80;
        }
        else if ((lead & 0xf0) == 0xe0)
        {
            extra = 2;
            codePoint = lead & 0x0fu;
            smallest = 0x800;
        }
        else if ((lead & 0xf8) == 0xf0)
        {
            extra = 3;
            codePoint = lead & 0x07u;
            smallest = 0x10000;
        }
        else
        {
            return false;
        }

        if (numBytes - i <= extra)
            return false;

        for (size_t k = 1; k <= extra; ++k)
        {
            const auto next = text[i + k];

            if ((next & 0xc0) != 0x80)
                return false;

            codePoint = (codePoint << 6) | (next & 0x3fu);
        }

        if (codePoint < smallest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        i += extra + 1;
    }

    return true;
}

bool isXmlWhitespace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/** Where the markup after a leading XML declaration starts, or numBytes + 1 when the declaration
    is not closed. Text without a declaration starts at 0. */
size_t skipDeclaration (const char* text, size_t numBytes)
{
    size_t i = 0;

    while (i < numBytes && isXmlWhitespace (text[i]))
        ++i;

    if (!startsWith (text + i, numBytes - i, "<?xml"))
        return 0;

    for (i += 5; i + 1 < numBytes; ++i)
        if (text[i] == '?' && text[i + 1] == '>')
            return i + 2;

    return numBytes + 1;
}

/** Counts the element tags and looks for markup that JUCE's parser must never see: a
    processing instruction (after the declaration) and a document type or other "<!" declaration
    that is neither a comment nor a CDATA section. Every "<" that may open an element counts, in
    attribute values and comments too, so the count never falls below what the parser opens. */
bool hasSafeMarkup (const char* text, size_t numBytes)
{
    const auto start = skipDeclaration (text, numBytes);

    if (start > numBytes)
        return false;

    int tags = 0;

    for (auto i = start; i < numBytes; ++i)
    {
        if (text[i] != '<')
            continue;

        const auto rest = numBytes - i;
        const auto next = rest > 1 ? text[i + 1] : '\0';

        if (next == '?')
            return false;

        if (next == '!')
        {
            if (!startsWith (text + i, rest, "<!--") && !startsWith (text + i, rest, "<![CDATA["))
                return false;

            continue;
        }

        if (next != '/' && ++tags > XmlInputGuard::maxElementTags)
            return false;
    }

    return true;
}

/** True when the text ends inside a hexadecimal character reference ("&#x" and up to eight hex
    digits). JUCE's parser reads such a reference up to the character that ends it and then steps
    over that character, which at the end of the text is the terminating zero. */
bool endsInsideHexReference (const char* text, size_t numBytes)
{
    constexpr size_t maxHexDigits = 8;
    const auto isHexDigit = [] (char c)
    { return juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) c) >= 0; };

    size_t digits = 0;

    while (digits < numBytes && isHexDigit (text[numBytes - 1 - digits]))
        if (++digits > maxHexDigits)
            return false;

    const auto referenceStart = numBytes - digits;
    return referenceStart >= 3 && text[referenceStart - 3] == '&' && text[referenceStart - 2] == '#' &&
           (text[referenceStart - 1] == 'x' || text[referenceStart - 1] == 'X');
}
} // namespace

namespace XmlInputGuard
{
bool isAcceptable (const char* text, size_t numBytes)
{
    if (text == nullptr)
        return false;

    const auto length = lengthUpToZero (text, numBytes);

    if (length > maxTextBytes)
        return false;

    const auto bom = byteOrderMarkBytes (text, length);
    return isValidUtf8 (reinterpret_cast<const unsigned char*> (text) + bom, length - bom) &&
           hasSafeMarkup (text + bom, length - bom) && !endsInsideHexReference (text, length);
}

std::unique_ptr<juce::XmlElement> parseText (const char* text, size_t numBytes)
{
    if (!isAcceptable (text, numBytes))
        return {};

    const auto length = lengthUpToZero (text, numBytes);
    const auto bom = byteOrderMarkBytes (text, length);

    if (length == bom)
        return {};

    return juce::XmlDocument (juce::String::fromUTF8 (text + bom, (int) (length - bom))).getDocumentElement();
}

std::unique_ptr<juce::XmlElement> parseBinaryEnvelope (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes <= binaryXmlHeaderBytes ||
        juce::ByteOrder::littleEndianInt (data) != binaryXmlMagic)
        return {};

    const auto textLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (textLength <= 0)
        return {};

    const auto available = numBytes - binaryXmlHeaderBytes;
    return parseText (static_cast<const char*> (data) + binaryXmlHeaderBytes,
                      juce::jmin (available, (size_t) textLength));
}

bool isReadableNumber (const juce::String& text)
{
    constexpr int maxExponentDigits = 9;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p != 'e' && *p != 'E')
            continue;

        auto digit = p + 1;

        if (*digit == '+' || *digit == '-')
            ++digit;

        while (*digit == '0')
            ++digit;

        int significantDigits = 0;

        for (; juce::CharacterFunctions::isDigit (*digit); ++digit)
            if (++significantDigits > maxExponentDigits)
                return false;
    }

    return true;
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file)
{
    // A pipe or a device would block the read for ever, or never end it.
    if (!FileListing::isRegularFile (file) || file.getSize() > (juce::int64) maxTextBytes)
        return {};

    juce::FileInputStream in (file);

    if (!in.openedOk())
        return {};

    // One byte more than the limit, so a file that grew after the size check is still refused.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, (juce::int64) maxTextBytes + 1);

    return parseText (static_cast<const char*> (bytes.getData()), bytes.getSize());
}
} // namespace XmlInputGuard
