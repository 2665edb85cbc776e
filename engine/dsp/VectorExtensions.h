#pragma once

/** QUORVEL_VECTOR_EXTENSIONS is 1 where the renderer's lane types (FloatPair, the vector tanh,
    the meter's peak search) use GCC's and Clang's vector extensions, and 0 where they use plain
    floats instead: the same single float operations one value at a time, so both forms give the
    same output to the last bit.

    Other compilers (MSVC) always get the plain form. The CMake option QUORVEL_VECTOR_EXTENSIONS=OFF
    defines QUORVEL_NO_VECTOR_EXTENSIONS, which selects it with GCC and Clang too, so that form
    is built and tested here. Every file that tests the macro includes this header; -Wundef
    catches one that does not. */
#if (defined(__GNUC__) || defined(__clang__)) && !defined(QUORVEL_NO_VECTOR_EXTENSIONS)
#define QUORVEL_VECTOR_EXTENSIONS 1
#else
#define QUORVEL_VECTOR_EXTENSIONS 0
#endif
