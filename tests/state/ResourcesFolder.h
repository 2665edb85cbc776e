#pragma once

#include <juce_core/juce_core.h>

/** The repository's resources/ folder, whose files the embedded assets are made from. */
inline juce::File getResourcesFolder() { return juce::File (QUORVEL_SOURCE_DIR).getChildFile ("resources"); }
