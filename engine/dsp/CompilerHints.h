#pragma once

/** Asks GCC and Clang to inline a function or a block loop's lambda into its loop (before a
    function's return type, after a lambda's parameter list); other compilers decide for
    themselves. */
#if defined(__GNUC__) || defined(__clang__)
#define QUORVEL_ALWAYS_INLINE __attribute__ ((always_inline))
#else
#define QUORVEL_ALWAYS_INLINE
#endif

/** Tells GCC and Clang that a condition is seldom true, so that the code where it is false runs
    without a taken branch and keeps its values in registers across a call made only where it is
    true; other compilers read it as the condition alone. */
#if defined(__GNUC__) || defined(__clang__)
#define QUORVEL_SELDOM(condition) __builtin_expect (static_cast<bool> (condition), false)
#else
#define QUORVEL_SELDOM(condition) (condition)
#endif
