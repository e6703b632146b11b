#!/usr/bin/env bash
# Runs the benchmarks of a build folder: bench/run.sh BUILD. Each section runs one family's benchmarks; the
# script fails when one of them reports that it missed its bound.
set -euo pipefail
build="${1:-build}"
status=0

# screen: boxes and shadows
echo "== boxes and shadows"
"$build/bin/box_bench" --benchmark_min_time=0.2 || status=1

exit "$status"
