#pragma once

#include <GeneratedBinaryData.h>

/** The assets compiled into the library: the factory presets, the fonts and the images.

    Every asset is a byte array named after its source file in resources/ (every character that is
    not a letter or digit becomes "_", and "_" goes in front of a leading digit: "Bass Bus.hal" is
    BinaryData::Bass_Bus_hal, "666.hal" is BinaryData::_666_hal), with its size in bytes beside it
    (BinaryData::Bass_Bus_halSize). Fonts and images are used through their arrays directly; the
    factory presets are found by name with getNamedResource().

    Include this header rather than the generated one: the generated lookup matches names by a
    32-bit hash alone and would hand out an asset's bytes for any name that happens to share its
    hash. The getNamedResource() declared here is the one to call.
*/
namespace BinaryData
{
using namespace GeneratedBinaryData;

/** Returns the bytes of the asset whose identifier is exactly resourceNameUTF8 and sets
    dataSizeInBytes to their count; for any other name (null and empty included) returns
    nullptr and sets dataSizeInBytes to 0.

    The arrays are constant and live as long as the library is loaded.
*/
const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes);
} // namespace BinaryData
