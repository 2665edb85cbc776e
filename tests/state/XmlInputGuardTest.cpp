/*
 * Checks what XmlInputGuard lets through to the XML parser, using a table of small texts that each
 * carry a label and the verdict expected from isAcceptable. A second test feeds a block made by
 * JUCE's copyXmlToBinary to parseBinaryEnvelope, and checks that it and parseText return null for
 * input they cannot use. The two helpers in the anonymous namespace build inputs at the exact size
 * and tag limits and pass a std::string's bytes and length to the guard.
 */
#include "state/XmlInputGuard.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
// Builds a root element holding count − 1 self-closing children, so the text has count start tags.
// For example, tags (3) is "<r><p/><p/></r>", which is why tags (maxElementTags) is the largest
// accepted case.
std::string tags (int count)
{
    std::string text = "<r>";

    for (int i = 1; i < count; ++i)
        text += "<p/>";

    return text + "</r>";
}

bool accepts (const std::string& text) { return XmlInputGuard::isAcceptable (text.data(), text.size()); }
} // namespace

TEST (XmlInputGuard, AcceptsWhatThePlugInWritesAndRefusesWhatTheParserCannotTakeSafely)
{
    // "<r>" is 3 bytes and "</r>" is 4, so this padding makes the next case exactly maxTextBytes
    // long; the case after it adds one space and goes one byte over.
    const std::string padding (XmlInputGuard::maxTextBytes - 7, ' ');

    const struct
    {
        const char* label;
        std::string text;
        bool accepted;
    } cases[] = {
        {"declaration, comment, CDATA and text", "<?xml version=\"1.0\"?>\n<r a=\"1\"><!-- c --><![CDATA[<x>]]>t</r>", true},
        {"byte-order mark, then the declaration", "\xef\xbb\xbf<?xml version=\"1.0\"?><r/>", true},
        {"two- to four-byte characters", "<r a=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"/>", true},
        {"exactly the largest size", "<r>" + padding + "</r>", true},
        {"one byte more", "<r>" + padding + " </r>", false},
        {"exactly the most tags", tags (XmlInputGuard::maxElementTags), true},
        {"one tag more", tags (XmlInputGuard::maxElementTags + 1), false},
        {"processing instruction after the declaration", "<?xml version=\"1.0\"?><?x?><r/>", false},
        {"processing instruction inside an element", "<r><?x?>b</r>", false},
        {"declaration that is never closed", "<?xml version=\"1.0\"<r/>", false},
        {"document type declaration", "<!DOCTYPE r [<!ENTITY e SYSTEM \"/etc/hostname\">]><r>&e;</r>", false},
        {"0xFF lead byte", "<r>\xff</r>", false},
        {"cut two-byte character at the end", "<r>\xc3", false},
        {"stray continuation byte", "<r>\x80</r>", false},
        {"overlong form of '<'", "<r>\xc0\xbc</r>", false},
        {"UTF-16 surrogate", "<r>\xed\xa0\x80</r>", false},
        {"above U+10FFFF", "<r>\xf4\x90\x80\x80</r>", false},
        {"UTF-16 text", std::string ("\xff\xfe<\0r\0/\0>\0", 10), false},
        {"character references, closed", "<r a=\"&#x41;\">&#65;&#X1F600;&amp;</r>", true},
        {"'&#x' at the end", "<r>&#x", false},
        {"'&#X' and eight hex digits at the end", "<r>&#X0010fFFF", false},
        {"'&#x' in an attribute at the end", "<r a=\"&#x1", false},
        {"'&#x' and nine hex digits at the end", "<r>&#x123456789", true},
        {"'&#' and decimal digits at the end", "<r>&#12", true},
    };

    // Streaming the label makes a failing row name itself instead of just reporting a loop
    // iteration.
    for (const auto& c : cases)
        EXPECT_EQ (accepts (c.text), c.accepted) << c.label;

    // The text ends at its first zero byte, as JUCE's strings read it: what follows is not parsed.
    const std::string zeroThenJunk ("<r/>\0\xff\xff", 7);
    EXPECT_TRUE (accepts (zeroThenJunk));
    // A null pointer with zero length is refused rather than read as an empty document.
    EXPECT_FALSE (XmlInputGuard::isAcceptable (nullptr, 0));
}

TEST (XmlInputGuard, ParsesTheBinaryEnvelopeOnlyThroughTheGuard)
{
    juce::MemoryBlock block;
    // Wraps an empty element in JUCE's binary envelope, a small header followed by the XML text,
    // which is the form plug-in state arrives in.
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("QuorvelState"), block);

    const auto xml = XmlInputGuard::parseBinaryEnvelope (block.getData(), block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "QuorvelState");

    // The first 8 bytes are only the envelope's header with no XML text after it, so nothing can
    // be parsed.
    EXPECT_EQ (XmlInputGuard::parseBinaryEnvelope (block.getData(), 8), nullptr) << "header only";
    EXPECT_EQ (XmlInputGuard::parseText ("not xml", 7), nullptr);
}
