#!/usr/bin/env bash
# The whole-program benchmarks, one section per family; each section's script says what it compares.
#
#   bash bench/run.sh BUILD_DIR
set -u

build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
status=0

# files: copying with FREAD and FWRITE against dd, and the in-process copy at growing sizes
bash "$here/files_copy.sh" "$build" || status=1
"$build/bin/bench_files_copy" || status=1

exit $status
