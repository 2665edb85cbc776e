// libFuzzer target: arbitrary bytes as the host's state blob, and as the text of a slot block
// inside one (slot A or B, by the input's length).

#include "FuzzTargetSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& session = FuzzTargetSupport::session();
    session.restart();
    FuzzTargetSupport::Session::failIf (StateInputChecks::checkStateBlob (*session.processor, data, size));

    session.restart();
    FuzzTargetSupport::Session::failIf (
        StateInputChecks::checkSlotText (*session.processor, data, size, size % 2 == 0));
    return 0;
}
