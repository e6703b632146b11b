#!/usr/bin/env bash
# Runs the call fuzzer for SECONDS on the seed corpus and on what earlier runs kept, and fails on any
# finding, whose input is left in fuzz-corpus-work/artifacts. Further arguments go to libFuzzer
# (-jobs=8 -workers=8, -dict=..., ...).
# Usage: fuzz/run.sh BUILD_DIR [SECONDS [LIBFUZZER_OPTION...]]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="${2:-30}"
shift $(($# < 2 ? $# : 2))

# The target works inside a folder of its own once it runs inputs, so every path it is given is absolute.
work="$repo/fuzz-corpus-work"
corpus="$work/calls"
artifacts="$work/artifacts"
mkdir -p "$corpus" "$artifacts"
cd "$work"

"$build/bin/call_fuzzer" \
  -max_total_time="$seconds" \
  -max_len=2048 \
  -len_control=0 \
  -timeout=20 \
  -rss_limit_mb=4096 \
  -print_final_stats=1 \
  -artifact_prefix="$artifacts/" \
  "$@" \
  "$corpus" "$here/corpus/calls"
