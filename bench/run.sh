#!/usr/bin/env bash
# The benchmarks that `make bench` runs: bash bench/run.sh BUILD_DIR. Each section measures one family; a
# section that finds a limit exceeded sets status to 1, and the script ends with that status once every
# section has run.
set -u
build=${1:-build}
bin="$build/bin"
here=$(cd "$(dirname "$0")" && pwd)
status=0

# Seconds, the best of five runs of a command line.
best_of_five() {
  local best="" t0 t1 dt
  for _ in 1 2 3 4 5; do
    t0=$(date +%s%N)
    bash -c "$1" > /dev/null
    t1=$(date +%s%N)
    dt=$(( t1 - t0 ))
    if [[ -z $best || $dt -lt $best ]]; then best=$dt; fi
  done
  awk -v ns="$best" 'BEGIN { printf "%.4f", ns / 1e9 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
within() { awk -v r="$1" -v limit="$2" 'BEGIN { exit !(r <= limit) }'; }

# --- files ---------------------------------------------------------------------------------------------------
# Copying with FREAD and FWRITE against dd, and the in-process copy at growing sizes.
echo "== files"
bash "$here/files_copy.sh" "$build" || status=1
"$bin/bench_files_copy" || status=1

# --- screen: boxes and shadows -------------------------------------------------------------------------------
# Full-screen boxes with fill and shadow beside a memset of the same video memory (bound: 4 times per cell).
echo "== boxes and shadows"
"$bin/box_bench" --benchmark_min_time=0.2 || status=1

# --- file search ---------------------------------------------------------------------------------------------
# FILECOUNT("*.*") and a whole FINDFIRST/FINDNEXT enumeration over a folder of 20,000 files, then 40,000:
# linear cost shows as a ratio near 2. FILECOUNT over 20,000 files may take at most three times as long
# as `find DIR -maxdepth 1 | wc -l` on the same folder.
echo "== file search"
"$bin/search_bench" --benchmark_min_time=0.5 2>/dev/null | grep -E '^BM_|^Benchmark|^-'

work=$(mktemp -d)
make_files() {
  mkdir -p "$work/$1"
  (cd "$work/$1" && seq 1 "$1" | sed 's/^/F/; s/$/.DAT/' | xargs touch)
}
make_files 20000
make_files 40000
echo '? FILECOUNT("*.*")' > "$work/count.prg"
for n in 20000 40000; do
  { echo '? FINDFIRST("*.*")'; yes 'FINDNEXT()' | head -n "$n"; } > "$work/enumerate$n.prg"
done

count20=$(best_of_five "'$bin/tqinst' --drive C='$work/20000' '$work/count.prg'")
count40=$(best_of_five "'$bin/tqinst' --drive C='$work/40000' '$work/count.prg'")
enum20=$(best_of_five "'$bin/tqinst' --drive C='$work/20000' '$work/enumerate20000.prg'")
enum40=$(best_of_five "'$bin/tqinst' --drive C='$work/40000' '$work/enumerate40000.prg'")
find20=$(best_of_five "find '$work/20000' -maxdepth 1 | wc -l")
echo "tqinst FILECOUNT:   20000 files ${count20}s, 40000 files ${count40}s, ratio $(ratio "$count40" "$count20")"
echo "tqinst enumeration: 20000 files ${enum20}s, 40000 files ${enum40}s, ratio $(ratio "$enum40" "$enum20")"
versus_find=$(ratio "$count20" "$find20")
echo "find | wc -l:       20000 files ${find20}s; FILECOUNT takes ${versus_find} times as long (limit 3)"
for r in "$(ratio "$count40" "$count20")" "$(ratio "$enum40" "$enum20")"; do
  within "$r" 2.5 || { echo "file search: doubling the folder costs ${r} times as much"; status=1; }
done
within "$versus_find" 3 || { echo "file search: FILECOUNT is over three times as slow as find"; status=1; }
rm -rf "$work"

exit $status
