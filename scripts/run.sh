#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program from its program folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh" corvalume corvalume_manual
cd "$here/build/bin"
exec ./corvalume "$@"
