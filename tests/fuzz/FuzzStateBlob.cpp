// libFuzzer target: arbitrary bytes as the host's state blob.

#include "FuzzTargetSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& session = FuzzTargetSupport::session();
    session.restart();
    FuzzTargetSupport::Session::failIf (StateInputChecks::checkStateBlob (*session.processor, data, size));
    return 0;
}
