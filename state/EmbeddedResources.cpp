#include "EmbeddedResources.h"

#include <cstring>

namespace BinaryData
{
const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes)
{
    dataSizeInBytes = 0;

    if (resourceNameUTF8 == nullptr || *resourceNameUTF8 == 0)
        return nullptr;

    // The generated lookup switches on a hash of the name and never checks the text, so it is
    // only asked once the name is known to be one of the identifiers.
    for (int i = 0; i < GeneratedBinaryData::namedResourceListSize; ++i)
        if (std::strcmp (GeneratedBinaryData::namedResourceList[i], resourceNameUTF8) == 0)
            return GeneratedBinaryData::getNamedResource (resourceNameUTF8, dataSizeInBytes);

    return nullptr;
}
} // namespace BinaryData
