#!/usr/bin/env bash
# Installs the Debian packages that building and testing Quorvel need, when any are missing.
# Uses apt-get only; does nothing when everything is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    binutils # objdump, for scripts/check-math-calls.sh (build-essential brings it too)
    clang-14 # scripts/test.sh builds the engine tests with it too
    juce-modules-source
    libgtest-dev libgmock-dev libbenchmark-dev
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxcomposite-dev libxcursor-dev
    libxext-dev libxinerama-dev libxrandr-dev libxrender-dev libgl-dev
    xvfb xauth
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
