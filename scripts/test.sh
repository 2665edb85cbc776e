#!/usr/bin/env bash
# Builds everything (plug-in, tests, benchmarks) and runs every test, then draws the UI contact
# sheets (pictures for a look; see the README). Tests that open windows run under a virtual X
# display. Set-up of a fresh machine (Debian packages) happens first.
# The engine's own test program is then built and run three more times, with the vector extensions
# off (from a link to the checkout whose path holds "c++", a space and parentheses), for x86-64-v3
# (FMA-capable) and with clang-14, in build folders of their own.
# Then the built Quorvel.vst3 goes through two host-conformance tools: Steinberg's VST3 validator
# and pluginval, built from the source archives in ../shared/validators (beside the project folder;
# QUORVEL_VALIDATORS_DIR names another folder). Without that folder the conformance step is skipped
# with a warning.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${QUORVEL_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build_dir" --parallel

xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build_dir" --output-on-failure --timeout 600

# Pictures of the widgets and the dialogs in their states, for a look after the run; drawing them
# checks nothing.
"$build_dir/tests/quorvel_contact_sheets" "$build_dir"

#==================================================================================================
# The engine again with other compiler settings, each in a build folder of its own that compiles
# only the engine's test program (engine, state code, JUCE modules and the engine tests): without
# the vector extensions (the plain form other compilers build), for an FMA-capable processor
# (x86-64-v3; contraction stays off), and with clang-14 instead of GCC (our sources build without
# warnings with both). The render-equivalence tests hold each to the reference renders of the
# default build, and scripts/check-math-calls.sh checks each build's renderer objects for calls
# into the C math library (as the ctest test RenderObjects.NoMathLibraryCalls does in the default
# build).

# engine_build NAME SOURCE-FOLDER CMAKE-ARGUMENT...
engine_build() {
    local name="$1" source="$2"
    shift 2
    local dir="$build_dir/engine-$name" start
    start=$(date +%s)
    echo "engine build: $name ..."
    cmake -S "$source" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_BENCHMARKS=OFF "$@" >/dev/null
    cmake --build "$dir" --target quorvel_engine_tests --parallel
    "$dir/tests/quorvel_engine_tests" --gtest_brief=1
    local objects
    mapfile -t objects <"$dir/tests/quorvel_engine_tests-render-objects.txt"
    "$root/scripts/check-math-calls.sh" "${objects[@]}"
    echo "engine build: $name passed ($(($(date +%s) - start)) s)"
}

# The plain build is configured from a link to the checkout whose path holds "c++", a space and
# parentheses, and builds into a folder named alike, as a user's folders may be named: a path that
# reached a pattern or an unquoted word would break its configuration or keep the engine's flags
# from its sources, which the math-call check after it would show.
linked_source="$build_dir/linked checkout (c++)"
ln -sfn "$root" "$linked_source"
engine_build "plain (c++ path)" "$linked_source" -DQUORVEL_VECTOR_EXTENSIONS=OFF

# The dynamic loader knows which x86-64 levels this processor runs.
if /lib64/ld-linux-x86-64.so.2 --help 2>/dev/null | grep -q 'x86-64-v3 (supported'; then
    engine_build x86-64-v3 "$root" -DCMAKE_C_FLAGS=-march=x86-64-v3 -DCMAKE_CXX_FLAGS=-march=x86-64-v3
else
    echo "WARNING: this processor cannot run x86-64-v3 code; skipping the FMA-capable engine build." >&2
fi

engine_build clang "$root" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14

#==================================================================================================
# Host conformance
validators_src="${QUORVEL_VALIDATORS_DIR:-$(dirname "$root")/shared/validators}"

if [ ! -x "$validators_src/build.sh" ]; then
    if [ -n "${QUORVEL_VALIDATORS_DIR:-}" ]; then
        echo "FAILED: QUORVEL_VALIDATORS_DIR=$QUORVEL_VALIDATORS_DIR holds no build.sh" >&2
        exit 1
    fi
    echo "WARNING: no conformance tools at $validators_src (set QUORVEL_VALIDATORS_DIR to their" \
        "folder); skipping the VST3 validator and pluginval." >&2
    exit 0
fi

bundle="$build_dir/plugin/Quorvel_artefacts/Release/VST3/Quorvel.vst3"
if [ ! -d "$bundle" ]; then
    echo "FAILED: the built plug-in is not at $bundle" >&2
    exit 1
fi

tools_dir="$build_dir/validators"
"$validators_src/build.sh" "$tools_dir"

logs="$build_dir/conformance"
rm -rf "$logs"
mkdir -p "$logs"

# The plug-in writes its preset folders into the user's application-data folder: give the tools a
# home of their own, as the tests have.
tool_home="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-conformance-home.XXXXXX")"
trap 'rm -rf "$tool_home"' EXIT
mkdir -p "$tool_home/.config"

failures=0

# run_tool NAME FAILING-LINE-PATTERN COMMAND...: runs one tool with its output in $logs/NAME.log,
# prints its run time, and on a non-zero exit its failing lines.
run_tool() {
    local name="$1" pattern="$2"
    shift 2
    local log="$logs/$name.log" start status=0
    start=$(date +%s)
    echo "conformance: $name ..."
    HOME="$tool_home" XDG_CONFIG_HOME="$tool_home/.config" "$@" >"$log" 2>&1 || status=$?
    local seconds=$(($(date +%s) - start))

    if [ "$status" -eq 0 ]; then
        echo "conformance: $name passed (${seconds} s)"
        return 0
    fi

    echo "FAILED: $name (exit $status, ${seconds} s); failing lines of $log:" >&2
    # Each failing line, after the name of the test it belongs to.
    awk -v pattern="$pattern" '
        /^Starting tests in|^\[/ && !/Succeeded\]|Failed\]/ { test = $0; next }
        /^Result:|^FAILURE/ { test = "" }
        $0 ~ pattern { if (test != "") print test; test = ""; print; found = 1 }
        END { exit !found }' "$log" >&2 || tail -n 40 "$log" >&2
    failures=$((failures + 1))
}

xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")
# pluginval fails a run that prints nothing for this long (its default, 30 s, is tight on a busy
# two-core machine; a hung plug-in still fails).
pluginval=("$tools_dir/bin/pluginval" --strictness-level 10 --timeout-ms 120000)
validator_failures='ERROR|Failed]|tests failed'
pluginval_failures='^Random seed|!!!|FAILED'

run_tool "vst3-validator" "$validator_failures" "$tools_dir/bin/validator" -e "$bundle"

run_tool "pluginval" "$pluginval_failures" "${xvfb[@]}" "${pluginval[@]}" --validate "$bundle"

# Fixed seeds: each shuffles the test order and the values the tests send differently, and the
# same seed repeats the same run. (pluginval reads hexadecimal seeds in lower case only.)
for seed in 1 42 1234 0xc0ffee 987654; do
    run_tool "pluginval-seed-$seed" "$pluginval_failures" \
        "${xvfb[@]}" "${pluginval[@]}" --randomise --random-seed "$seed" --validate "$bundle"
done

if [ "$failures" -ne 0 ]; then
    echo "FAILED: $failures conformance run(s); full output in $logs" >&2
    exit 1
fi

echo "conformance: all passed (logs in $logs)"
