#!/usr/bin/env bash
# Builds the Quorvel VST3 plug-in and installs it into ~/.vst3, where Linux hosts look for it.
# Set-up of a fresh machine (Debian packages) happens first.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${QUORVEL_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build_dir" --target Quorvel_VST3 --parallel
cmake --install "$build_dir"

echo "Installed $(find "${QUORVEL_VST3_INSTALL_DIR:-$HOME/.vst3}" -maxdepth 1 -name 'Quorvel.vst3' | head -n 1)"
