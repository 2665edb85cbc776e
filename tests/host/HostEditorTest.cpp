#include "HostedPlugin.h"

#include "../XDisplaySupport.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
/** How many different colours the window shows on screen; a window the plug-in never painted shows
    one or two. */
size_t countScreenColours (juce::Component& window)
{
    auto* peer = window.getPeer();

    if (peer == nullptr)
        return 0;

    int width = 0, height = 0;
    const auto pixels = XDisplaySupport::readWindowPixels (peer->getNativeHandle(), width, height);
    return std::set<std::uint32_t> (pixels.begin(), pixels.end()).size();
}
} // namespace

TEST (HostedPluginEditor, OpensItsOwnWindowAt752By608AndClosesCleanly)
{
    if (!XDisplaySupport::hasDisplay())
        GTEST_SKIP() << "no X display";

    XDisplaySupport::tolerateXErrors();

    auto instance = HostedPlugin::create();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);

    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);

    // The plug-in lays out and paints its view on its own schedule; wait until it shows.
    size_t colours = 0;

    for (int attempt = 0; attempt < 40 && colours < 200; ++attempt)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        colours = countScreenColours (*editor);
    }

    EXPECT_EQ (editor->getWidth(), 752);
    EXPECT_EQ (editor->getHeight(), 608);
    EXPECT_GE (colours, 200u) << "the window stayed blank";

    editor.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    instance.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}
