#!/usr/bin/env bash
# Measures the command-line program end to end over the Free Pascal sources,
# on one thread (pinned to one core with taskset) and on every hardware
# thread: `--check -r` and a formatting run in place (on a fresh copy each
# time). Prints files, bytes, seconds, MB/s, the speed-up and the load
# average (other work on the machine depresses the all-thread figure).
# Targets: check at least 4x the one-thread figure and at least 100 MB/s;
# in place at least 3x its one-thread figure. Both runs of a kind must print
# the same report and leave the same files.
#   FORMATTER=path/to/Formatter bash bench/cli_check.sh [source tree]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
exe="${FORMATTER:-$here/build/Formatter}"
src="${1:-/usr/share/fpcsrc}"
if [ ! -d "$src" ]; then
  echo "skipped: $src not found (install fpc-source to run this benchmark)"
  exit 0
fi
[ -x "$exe" ] || bash "$here/scripts/build.sh" Formatter

# Work on copies with an .editorconfig root so no outside file leaks in.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'root = true\n' > "$work/.editorconfig"
cp -r "$src" "$work/pristine"
cd "$work"

kinds=(-name '*.pas' -o -name '*.pp' -o -name '*.inc' -o -name '*.dpr')
files=$(find pristine -type f \( "${kinds[@]}" \) | wc -l)
bytes=$(find pristine -type f \( "${kinds[@]}" \) -printf '%s\n' | awk '{s+=$1} END {print s}')
masks=('src/*.pas' 'src/*.pp' 'src/*.inc' 'src/*.dpr')

# run <label> <threads: one|all> <options...>: times one run over ./src and
# leaves its report in report-<label>.txt; sets secs and code.
run() {
  local label="$1" threads="$2"
  shift 2
  local pin=()
  [ "$threads" = one ] && pin=(taskset -c 0 env KAVO_FORMATTER_THREADS=1)
  local start end
  start=$(date +%s.%N)
  set +e
  "${pin[@]}" "$exe" "$@" "${masks[@]}" > "report-$label.txt"
  code=$?
  set -e
  end=$(date +%s.%N)
  secs=$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}')
  printf '%-22s seconds: %6.2f  MB/s: %6.1f  exit code: %d\n' "$label" "$secs" \
    "$(awk -v n="$bytes" -v s="$secs" 'BEGIN {print n / 1000000 / s}')" "$code"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

printf 'files: %d\nbytes: %d\nhardware threads: %d\n' "$files" "$bytes" "$(nproc)"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

rm -rf src && cp -r pristine src
run check-one-thread one --check -r; check_one=$secs
run check-all-threads all --check -r; check_all=$secs
cmp -s report-check-one-thread.txt report-check-all-threads.txt || echo "MISMATCH: --check reports differ"
tail -n 3 report-check-all-threads.txt

rm -rf src && cp -r pristine src
run inplace-one-thread one -r; inplace_one=$secs
mv src formatted-one
cp -r pristine src
run inplace-all-threads all -r; inplace_all=$secs
cmp -s report-inplace-one-thread.txt report-inplace-all-threads.txt || echo "MISMATCH: in-place reports differ"
diff -rq formatted-one src > /dev/null || echo "MISMATCH: in-place results differ"
tail -n 3 report-inplace-all-threads.txt

echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
printf 'check speed-up: %sx (target 4x), all threads %.1f MB/s (target 100)\n' \
  "$(ratio "$check_one" "$check_all")" "$(awk -v n="$bytes" -v s="$check_all" 'BEGIN {print n / 1000000 / s}')"
printf 'in-place speed-up: %sx (target 3x)\n' "$(ratio "$inplace_one" "$inplace_all")"
