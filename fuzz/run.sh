#!/usr/bin/env bash
# Runs each fuzz target for SECONDS on its seed corpus and on what earlier runs kept, and fails when either
# finds anything; a finding's input is left in fuzz-corpus-work/artifacts. Further arguments go to
# libFuzzer (-jobs=8 -workers=8, -use_value_profile=1, ...).
# Usage: fuzz/run.sh BUILD_DIR [SECONDS [LIBFUZZER_OPTION...]]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="${2:-30}"
shift $(($# < 2 ? $# : 2))

# The targets work inside a folder of their own once they run inputs, so every path they get is absolute.
work="$repo/fuzz-corpus-work"
artifacts="$work/artifacts"
mkdir -p "$artifacts"
cd "$work" || exit 1

# TARGET CORPUS LONGEST_INPUT [LIBFUZZER_OPTION...]
run() {
  local target="$1" corpus="$2" longest="$3"
  shift 3
  mkdir -p "$work/$corpus"
  echo "== $target for ${seconds}s"
  "$build/bin/$target" \
    -max_total_time="$seconds" \
    -max_len="$longest" \
    -len_control=0 \
    -timeout=20 \
    -rss_limit_mb=4096 \
    -print_final_stats=1 \
    -artifact_prefix="$artifacts/$target-" \
    "$@" \
    "$work/$corpus" "$here/corpus/$corpus"
}

status=0
run call_fuzzer calls 2048 "$@" || status=1
run script_fuzzer scripts 16384 -dict="$here/scripts.dict" "$@" || status=1
exit $status
