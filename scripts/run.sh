#!/usr/bin/env bash
# Sets up, builds and starts the viewer; an optional argument is the file to open.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" run
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" --target bix-viewer -j"$(nproc)"
exec "$root/build/bix-viewer" "$@"
