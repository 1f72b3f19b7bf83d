#!/usr/bin/env bash
# Peak memory (maximum resident set size) and time of the command-line
# program over eight generated sources of about 12 MB each, formatted in
# place on one thread, on every hardware thread, and on every hardware
# thread under an address-space limit (ulimit -v) and under a data limit
# (ulimit -d) of 1.5 times the one-thread peak, under which one thread
# formats them all. The bytes in flight follow what the process may use
# (available memory, control group, address-space and data limits), so with
# memory free the files run side by side: target at least 2.5x the
# one-thread speed on an idle 8-core machine. Where this process may make a
# memory control group (root, a v1 memory hierarchy or a v2 one whose memory
# controller reaches its group), also on every hardware thread under a group
# limit of 1.5 times the one-thread peak: files that may need more than the
# group leaves are formatted in a child process there. Under the limits the
# runs must still end with exit code 0. All runs must print and write the same. Also
# prints the one-thread peak per source byte (a usual unit; the program
# weighs the bytes in flight by the most a byte may take).
#   FORMATTER=path/to/Formatter bash bench/cli_memory.sh [megabytes per file] [files]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
exe="${FORMATTER:-$here/build/Formatter}"
mb="${1:-12}"
count="${2:-8}"
if [ ! -x /usr/bin/time ]; then
  echo "skipped: /usr/bin/time not found (apt-get install time)"
  exit 0
fi
[ -x "$exe" ] || bash "$here/scripts/build.sh" Formatter

work="$(mktemp -d)"
group=""
trap 'rm -rf "$work"; [ -z "$group" ] || rmdir "$group"' EXIT
printf 'root = true\n' > "$work/.editorconfig"
mkdir "$work/pristine"

# One unit of many small routines with the usual statements, unformatted.
awk -v bytes="$((mb * 1000000))" 'BEGIN {
  printf "unit Big;\ninterface\nimplementation\n"
  n = 0; size = 0
  while (size < bytes) {
    s = sprintf("procedure P%d(a: Integer; const b: string);\nvar x,y: Integer;\nbegin\nif a>0 then begin\nx:=a*2; y:=Length(b);\nend else\nx:=0; // note\ncase x of 1: y:=1; 2: y:=2; end;\nend;\n\n", n)
    printf "%s", s; size += length(s); n++
  }
  printf "end.\n"
}' > "$work/pristine/big0.pas"
for i in $(seq 1 $((count - 1))); do cp "$work/pristine/big0.pas" "$work/pristine/big$i.pas"; done
bytes=$(stat -c %s "$work/pristine/big0.pas")
cd "$work"

# peak <label> <KAVO_FORMATTER_THREADS or empty> [ulimit option and KB]:
# prints and sets kb, secs and code.
peak() {
  rm -rf src && cp -r pristine src
  local env=()
  [ -n "$2" ] && env=(env KAVO_FORMATTER_THREADS="$2")
  set +e
  (
    if [ "${3:-}" = cgroup ]; then echo "$BASHPID" > "$4/cgroup.procs"; elif [ -n "${3:-}" ]; then ulimit "$3" "$4"; fi
    /usr/bin/time -f '%M %e' -o stats "${env[@]}" "$exe" 'src/*.pas' > report.txt
  )
  code=$?
  set -e
  # time puts "Command exited with non-zero status N" before its figures.
  read -r kb secs < <(tail -n 1 stats)
  md5sum < report.txt > "digest-$1"
  cat src/*.pas | md5sum >> "digest-$1"
  printf '%-12s peak: %7.1f MB  seconds: %6.2f  exit code: %d  (%s)\n' "$1" "$(awk -v k="$kb" 'BEGIN {print k / 1024}')" \
    "$secs" "$code" "$(tail -n 1 report.txt | tr -d '\r')"
}

printf 'files: %d of %d bytes\nhardware threads: %d\n' "$count" "$bytes" "$(nproc)"
peak one-thread 1; one=$kb; one_secs=$secs
peak all-threads ""; all=$kb; all_secs=$secs
limit=$((one * 3 / 2))
cmp -s digest-one-thread digest-all-threads || echo "MISMATCH: the runs printed or wrote different things"
for kind in -v -d; do
  peak "limited$kind" "" "$kind" "$limit"
  cmp -s digest-one-thread "digest-limited$kind" || echo "MISMATCH: the run under ulimit $kind $limit printed or wrote something else"
  [ "$code" = 0 ] || echo "FAILED: exit code $code under ulimit $kind $limit"
done
# A memory control group below this process's own, limited to the same.
v1=$(awk -F: '$2 ~ /(^|,)memory(,|$)/ {print $3}' /proc/self/cgroup)
if [ -n "$v1" ]; then base=/sys/fs/cgroup/memory$v1 limitfile=memory.limit_in_bytes
else base=/sys/fs/cgroup$(awk -F: '$1 == 0 {print $3}' /proc/self/cgroup) limitfile=memory.max
  grep -qw memory "$base/cgroup.subtree_control" 2>/dev/null || base=""
fi
if [ -n "$base" ] && mkdir "$base/kavo-bench-$$" 2>/dev/null; then
  group="$base/kavo-bench-$$"
  echo $((limit * 1024)) > "$group/$limitfile"
  peak limited-cg "" cgroup "$group"
  cmp -s digest-one-thread digest-limited-cg || echo "MISMATCH: the run in a control group of $limit KB printed or wrote something else"
  [ "$code" = 0 ] || echo "FAILED: exit code $code in a control group of $limit KB"
else
  echo "limited-cg   skipped: no memory control group can be made here"
fi
printf 'all threads / one thread, peak: %s\n' "$(awk -v a="$all" -v b="$one" 'BEGIN {printf "%.2f", a / b}')"
printf 'speed-up on all threads: %sx (target 2.5x on an idle 8-core machine)\n' \
  "$(awk -v a="$one_secs" -v b="$all_secs" 'BEGIN {printf "%.2f", a / b}')"
printf 'one thread, bytes of memory per source byte: %s\n' "$(awk -v k="$one" -v n="$bytes" 'BEGIN {printf "%.1f", k * 1024 / n}')"
