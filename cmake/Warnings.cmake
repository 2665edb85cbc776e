# Strict warnings for our own sources only; JUCE's module sources keep their own settings.
set (QUORVEL_WARNING_FLAGS
     -Wall -Wextra -Wpedantic -Werror
     -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
     -Wunused -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wundef
     -Wno-missing-field-initializers)

# Our sources build without warnings with GCC and with clang (scripts/test.sh builds the engine
# tests with clang-14 too). Off, warnings are reported but stop nothing (the sanitizer-instrumented
# fuzz build, scripts/fuzz.sh).
option (QUORVEL_WARNINGS_AS_ERRORS "Treat warnings in our own sources as errors" ON)

if (NOT QUORVEL_WARNINGS_AS_ERRORS)
    list (REMOVE_ITEM QUORVEL_WARNING_FLAGS -Werror)
endif()

# Applies the flags to the given source files, leaving the target's other sources alone (and the
# other options a source has, such as the engine's quorvel_engine_math_flags).
function (quorvel_strict_warnings)
    set_property (SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS ${QUORVEL_WARNING_FLAGS})
endfunction()

# Sources of a target that include JUCE headers see them as system headers, so JUCE's own
# warnings do not break our -Werror build.
function (quorvel_juce_as_system target)
    target_include_directories (${target} SYSTEM PRIVATE "${JUCE_MODULES_DIR}")
endfunction()
