#!/usr/bin/env bash
# Installs from Debian 12's packages what a step needs, if anything is missing:
#   setup.sh run    building and running the viewer (compiler, CMake, Ninja,
#                   Qt 6 Widgets, OpenCV core, imgproc and imgcodecs);
#   setup.sh test   that, and the tools of the tests (the X server, the
#                   window and screenshot tools of the end-to-end test); the
#                   sanitizer builds need no more (GCC brings the runtimes);
#   setup.sh fuzz   what run needs, and clang with its libFuzzer runtime.
# When everything is present it needs neither root nor sudo. Otherwise it runs
# apt-get update and apt-get install as root, or through sudo; with neither it
# names the missing packages and the command that installs them, and exits 1.
set -euo pipefail

run=(build-essential cmake ninja-build qt6-base-dev
    libopencv-core-dev libopencv-imgproc-dev libopencv-imgcodecs-dev)
test=(xvfb xauth x11-utils xdotool imagemagick)
fuzz=(clang libclang-rt-14-dev)

case "${1:-}" in
run) packages=("${run[@]}") ;;
test) packages=("${run[@]}" "${test[@]}") ;;
fuzz) packages=("${run[@]}" "${fuzz[@]}") ;;
*)
    echo "usage: $0 run|test|fuzz" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0

install=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null && sudo -v; then
    as_root=(sudo)
else
    echo "Missing packages: ${missing[*]}" >&2
    echo "There is neither root nor sudo here to install them. As root, run" >&2
    echo "  apt-get update && ${install[*]}" >&2
    echo "and then this command again." >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}"
