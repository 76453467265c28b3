#!/usr/bin/env bash
# Configures and builds into build/ (the program folder is build/bin).
# Arguments, if any, are the targets to build; without them everything is built.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$here/build" -j "${JOBS:-$(nproc)}" "${targets[@]}"
