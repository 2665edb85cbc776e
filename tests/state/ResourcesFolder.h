#pragma once

#include <juce_core/juce_core.h>

/** The repository's resources/ folder, whose files the embedded assets are made from.
    QUORVEL_RESOURCES_DIR is set by the build for the test executable.
*/
inline juce::File getResourcesFolder()
{
    return juce::File (QUORVEL_RESOURCES_DIR);
}
