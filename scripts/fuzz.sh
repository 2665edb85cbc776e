#!/usr/bin/env bash
# Builds the libFuzzer targets for the host state blob and for preset files with Debian's clang,
# AddressSanitizer and UndefinedBehaviorSanitizer (JUCE included), in a build folder of its own,
# then fuzzes one or both of them starting from the seed corpus in tests/fuzz/corpus.
#
#   scripts/fuzz.sh build                      only build
#   scripts/fuzz.sh state_blob [seconds]       build, then fuzz the state blob (default 60 s)
#   scripts/fuzz.sh preset_file [seconds]      build, then fuzz preset files
#   scripts/fuzz.sh run <target> [seconds]     fuzz without building (to run both targets at once)
#
# The mutations draw on tests/fuzz/dictionaries/<target>.dict. New interesting inputs go to
# build-fuzz/corpus/<target>; findings (crash-*, timeout-*, leak-*)
# to build-fuzz/findings/<target>. Add every finding to tests/fuzz/corpus/<target> once fixed:
# the normal test build replays that corpus. Needs clang-14 and libclang-rt-14-dev.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${QUORVEL_FUZZ_BUILD_DIR:-$root/build-fuzz}"
clang_version="${QUORVEL_CLANG_VERSION:-14}"
jobs="${QUORVEL_FUZZ_JOBS:-4}"

sanitizers="-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-sanitize-recover=undefined"
flags="$sanitizers -fno-omit-frame-pointer -g"

build()
{
    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_COMPILER="clang-$clang_version" -DCMAKE_CXX_COMPILER="clang++-$clang_version" \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
        -DQUORVEL_BUILD_FUZZERS=ON -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCHMARKS=OFF \
        -DQUORVEL_WARNINGS_AS_ERRORS=OFF
    cmake --build "$build_dir" --target quorvel_fuzz_state_blob quorvel_fuzz_preset_file -j "$jobs"
}

fuzz()
{
    local target="$1" seconds="$2"
    local corpus="$build_dir/corpus/$target" findings="$build_dir/findings/$target"
    mkdir -p "$corpus" "$findings"

    ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "$build_dir/tests/fuzz/quorvel_fuzz_$target" \
        -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=8192 \
        -print_final_stats=1 -artifact_prefix="$findings/" \
        -dict="$root/tests/fuzz/dictionaries/$target.dict" \
        "$corpus" "$root/tests/fuzz/corpus/$target"
}

usage="usage: $0 [build | state_blob [seconds] | preset_file [seconds] | run state_blob|preset_file [seconds]]"

case "${1:-build}" in
    build) build ;;
    state_blob | preset_file) build && fuzz "$1" "${2:-60}" ;;
    run)
        case "${2:-}" in
            state_blob | preset_file) fuzz "$2" "${3:-60}" ;;
            *) echo "$usage" >&2; exit 2 ;;
        esac ;;
    *) echo "$usage" >&2; exit 2 ;;
esac
