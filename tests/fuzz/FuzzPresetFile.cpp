// libFuzzer target: arbitrary bytes as a preset file.

#include "FuzzTargetSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& session = FuzzTargetSupport::session();
    session.restart();
    FuzzTargetSupport::Session::failIf (
        StateInputChecks::checkPresetFile (*session.processor, session.presetFile, data, size));
    return 0;
}
