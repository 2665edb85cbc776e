#!/usr/bin/env bash
# Fails when a compiled object of the renderer calls into the C math library (sqrtf, expf, pow,
# tanhf, lround, ...), directly or through the PLT, outside the few per-block and preparation
# functions listed below.
#
# Usage: check-math-calls.sh OBJECT...   (the objects of engine/render/*.cpp and engine/dsp/*.cpp;
# the build passes them: the ctest test RenderObjects.NoMathLibraryCalls, and scripts/test.sh for
# its engine-only builds)
#
# Why: a call into the math library in a sample loop costs a call per sample, spills the loop's
# registers around it and stops the compiler from vectorising the loop. The easy one to miss is
# the errno branch: with GCC's and Clang's default -fmath-errno, std::sqrt compiles to a sqrtss
# plus a call of sqrtf on the path where the argument is negative or NaN, so that errno is set.
# The engine is compiled with -fno-math-errno (quorvel_engine_math_flags in the top-level
# CMakeLists.txt) for that reason; this check keeps it so with every compiler and flag set the
# build runs.
#
# How: objdump -dr lists each object's machine code with its relocations; a call or jump to a
# function of another object carries a relocation that names it (R_X86_64_PLT32 sqrtf-0x4, or on
# other processors their own kind). Every relocation against a math function's name is reported
# with the function that holds it, unless the pair is allowed below.
#
# A disassembly cannot tell a loop's body from the code around it, so the allowed calls are named
# by the function that holds them, and each such function runs once per block or less and holds
# no sample loop of its own. Functions defined in a .cpp file and called only from other files cannot
# be inlined into a loop (this build uses no link-time optimisation; an LTO object is refused
# below), so their names stay put. Per-block math that a header would inline into a stage's loop
# functions goes out of line for that reason (TapeDetector::levelOf). Add an entry only for such a
# function, and say why beside it.
set -euo pipefail

# OBJECT|FUNCTION|MATH FUNCTION: the object as its folder and source name, the function as c++filt
# prints it (without the compiler's clone suffixes, so a function's .cold part counts as itself).
allowed=(
    # Pole and increment of a time constant, worked out in prepareToPlay.
    "dsp/ControlFunctions|timeConstantCoefficient(double, double)|exp"
    "dsp/ControlFunctions|timeConstantIncrement(double, double)|exp"
    # The automatic gain's parameter signature, worked out in a block in which a parameter moved.
    "dsp/ControlFunctions|roundToStep(double, double)|round"
    # TAPE's detector levels of an amount that stands still, worked out in the first block with
    # a new amount and kept.
    "render/TapeDetector|TapeDetector::levelOf(float, double, double)|pow"
)

# The C99 math functions, their float and long double forms (f, l), glibc's older *_finite entry
# points, and the vector forms of libmvec (_ZGVdN8v_expf; C++ guard variables, also _ZGV..., do not
# match).
math_names='(acos|acosh|asin|asinh|atan|atan2|atanh|cbrt|ceil|copysign|cos|cosh|erf|erfc|exp|exp10|exp2|expm1|fdim|floor|fma|fmax|fmin|fmod|frexp|hypot|ilogb|ldexp|lgamma|llrint|llround|log|log10|log1p|log2|logb|lrint|lround|modf|nearbyint|nextafter|nexttoward|pow|pow10|remainder|remquo|rint|round|scalbln|scalbn|sin|sincos|sinh|sqrt|tan|tanh|tgamma|trunc)[fl]?'
math_symbol="^(${math_names}|__${math_names}_finite|_ZGV[bcde][NM][0-9]+[a-z0-9]*_${math_names})\$"

if [ $# -eq 0 ]; then
    echo "FAILED: no object files to check (the build gave an empty list)" >&2
    exit 1
fi

for tool in objdump c++filt; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAILED: $tool not found (it comes with binutils)" >&2
        exit 1
    fi
done

is_allowed() {
    local entry
    for entry in "${allowed[@]}"; do
        [ "$entry" = "$1" ] && return 0
    done
    return 1
}

failures=0
checked=0

for object in "$@"; do
    if [ ! -s "$object" ]; then
        echo "FAILED: $object: no such object file" >&2
        failures=$((failures + 1))
        continue
    fi

    # dsp/ControlFunctions from .../engine/dsp/ControlFunctions.cpp.o
    name="$(basename "$(dirname "$object")")/$(basename "$object")"
    name="${name%.o}"
    name="${name%.obj}"
    name="${name%.cpp}"

    # An LTO object holds the compiler's intermediate form, whose machine code is made only at
    # the link: there is nothing here to check.
    if objdump -h "$object" | grep -q '\.gnu\.lto_'; then
        echo "FAILED: $object holds link-time-optimisation code; check a build without LTO" >&2
        failures=$((failures + 1))
        continue
    fi

    # (An object of tables alone lists no function, and passes.)
    if ! listing="$(objdump -dr --no-show-raw-insn "$object")"; then
        echo "FAILED: $object: objdump cannot read it" >&2
        failures=$((failures + 1))
        continue
    fi

    # Each relocation's symbol (less its addend), after the function that holds it, both as the
    # object names them (mangled; a clone's suffix from the first dot on taken off):
    # "FUNCTION<TAB>SYMBOL".
    while IFS=$'\t' read -r mangled symbol; do
        [[ "$symbol" =~ $math_symbol ]] || continue
        function="$(c++filt "$mangled")"

        if is_allowed "$name|$function|$symbol"; then
            echo "allowed: $name calls $symbol in $function"
        else
            echo "FAILED: $name ($object) calls $symbol in $function" >&2
            failures=$((failures + 1))
        fi
    done < <(awk '
        /^[0-9a-f]+ <.+>:$/ {
            function_name = $0
            sub (/^[0-9a-f]+ </, "", function_name)
            sub (/>:$/, "", function_name)
            sub (/\..*$/, "", function_name)
            next
        }
        /^[ \t]+[0-9a-f]+: R_[A-Z0-9_]+[ \t]/ {
            symbol = $3
            sub (/[-+]0x[0-9a-f]+$/, "", symbol)
            sub (/@.*$/, "", symbol)
            printf "%s\t%s\n", function_name, symbol
        }' <<<"$listing" | sort -u)

    checked=$((checked + 1))
done

if [ "$failures" -ne 0 ]; then
    echo "FAILED: $failures call(s) into the C math library in the renderer's objects (see" \
        "scripts/check-math-calls.sh for why and for the calls it allows)" >&2
    exit 1
fi

echo "No call into the C math library outside the allowed per-block functions in $checked object(s)."
