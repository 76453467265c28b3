#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh"
# The benchmarks are not run here, but they are built, so that a change that
# breaks one is seen at once.
"$here/scripts/build.sh" bench
cd "$here/build"
# The build installed the readers of the documents (LibreOffice, pdftotext):
# their checks must run here, and fail rather than skip.
export CORVALUME_READERS_REQUIRED=1
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${JOBS:-$(nproc)}" || status=$?
# ctest names the skipped tests; their reasons are in the log.
grep -h '^SKIP   : ' Testing/Temporary/LastTest.log 2>/dev/null | sort -u || true
exit "$status"
