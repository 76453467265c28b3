#!/usr/bin/env bash
# Runs one test program for ctest. A program that passed but skipped a case
# (Qt Test prints "SKIP   :" for it) exits with 77, which ctest reports as
# skipped; a program that failed stays failed, whatever it also skipped.
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
# 77 failures must not read as a skip.
[ "$rc" -eq 77 ] && rc=1
if [ "$rc" -eq 0 ] && grep -q '^SKIP   : ' "$log"; then
  rc=77
fi
exit "$rc"
