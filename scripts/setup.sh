#!/usr/bin/env bash
# Installs what building and testing the viewer needs on Debian 12, if missing.
set -euo pipefail

packages=(build-essential cmake ninja-build qt6-base-dev
    libopencv-core-dev libopencv-imgproc-dev libopencv-imgcodecs-dev
    xvfb xauth imagemagick x11-utils xdotool clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
