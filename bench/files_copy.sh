#!/usr/bin/env bash
# Copying a file with FREAD and FWRITE in 65535-byte calls from a call script (the whole tarvofs program,
# start included) against dd bs=65535 on the same files in the same run. It passes when the script reaches
# at least half of dd's throughput on 64 MiB, and when its cost per byte on 64 MiB is no more than 1.5
# times that on 16 MiB (the cost grows linearly with the size).
#
#   bash bench/files_copy.sh BUILD_DIR
set -euo pipefail

build=${1:-build}
program="$build/bin/tarvofs"
chunk=65535
runs=5
[[ -x "$program" ]] || { echo "files copy: $program not built" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/files_copy.XXXXXX")
trap 'rm -rf "$work"' EXIT

now_ns() { date +%s%N; }

# The copy script for a file of $1 bytes: enough read and write pairs for the whole file, the last read
# giving 0 and its write doing nothing.
make_script() {
  local size=$1 pairs i
  pairs=$((size / chunk + 2))
  {
    printf 'i := FOPEN("SRC.DAT", 0)\no := FCREATE("DST.DAT")\nb := SPACE(%d)\n' "$chunk"
    for ((i = 0; i < pairs; i++)); do
      printf 'n := FREAD(i, @b, %d)\nFWRITE(o, b, n)\n' "$chunk"
    done
    printf '? FCLOSE(i), FCLOSE(o)\n'
  } > "$work/copy.prg"
}

# The best of $runs wall-clock times, in nanoseconds, of the command given.
best_ns() {
  local best=0 start took r
  for ((r = 0; r < runs; r++)); do
    start=$(now_ns)
    "$@" > /dev/null
    took=$(($(now_ns) - start))
    if ((best == 0 || took < best)); then best=$took; fi
  done
  echo "$best"
}

mib_per_s() { awk -v b="$1" -v ns="$2" 'BEGIN { printf "%.0f", b / 1048576 / (ns / 1e9) }'; }

declare -A script_ns
status=0
for mib in 16 64; do
  size=$((mib * 1048576))
  rm -f "$work"/*.DAT
  head -c "$size" /dev/urandom > "$work/SRC.DAT"
  make_script "$size"
  # Once each before timing, so that both start from a warm cache, and to check the copy.
  "$program" --drive "C=$work" "$work/copy.prg" > /dev/null
  cmp -s "$work/SRC.DAT" "$work/DST.DAT" || { echo "files copy: the script's copy differs" >&2; exit 1; }
  dd if="$work/SRC.DAT" of="$work/DD.DAT" bs=$chunk status=none

  s=$(best_ns "$program" --drive "C=$work" "$work/copy.prg")
  d=$(best_ns dd if="$work/SRC.DAT" of="$work/DD.DAT" bs=$chunk status=none)
  script_ns[$mib]=$s
  echo "files copy ${mib} MiB: script $(mib_per_s "$size" "$s") MiB/s, dd $(mib_per_s "$size" "$d") MiB/s"
  if ((mib == 64)); then
    if ((s > 2 * d)); then
      echo "files copy: FAIL, the script reaches less than half of dd's throughput" >&2
      status=1
    fi
  fi
done

# Per byte, 64 MiB may cost at most 1.5 times what 16 MiB costs: 64 MiB within 6 times the 16 MiB time.
if ((2 * script_ns[64] > 12 * script_ns[16])); then
  echo "files copy: FAIL, the cost grows faster than the size" >&2
  status=1
fi
((status == 0)) && echo "files copy: PASS"
exit $status
