#!/usr/bin/env bash
# Measures the command-line program end to end: --check -r over the Free
# Pascal sources (files, bytes, seconds, MB/s). Target: at least 20 MB/s.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
exe="$here/build/Formatter"
src="${1:-/usr/share/fpcsrc}"
if [ ! -d "$src" ]; then
  echo "skipped: $src not found (install fpc-source to run this benchmark)"
  exit 0
fi
[ -x "$exe" ] || (cd "$here" && bash scripts/build.sh >/dev/null)

# Work on a copy with an .editorconfig root so no outside file leaks in.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$src" "$work/src"
printf 'root = true\n' > "$work/.editorconfig"
cd "$work"

files=$(find src -type f \( -name '*.pas' -o -name '*.pp' -o -name '*.inc' -o -name '*.dpr' \) | wc -l)
bytes=$(find src -type f \( -name '*.pas' -o -name '*.pp' -o -name '*.inc' -o -name '*.dpr' \) -printf '%s\n' | awk '{s+=$1} END {print s}')

start=$(date +%s.%N)
set +e
"$exe" --check -r 'src/*.pas' 'src/*.pp' 'src/*.inc' 'src/*.dpr' > "$work/report.txt"
code=$?
set -e
end=$(date +%s.%N)

secs=$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}')
mbps=$(awk -v n="$bytes" -v s="$secs" 'BEGIN {print n / 1000000 / s}')
tail -n 3 "$work/report.txt"
printf 'files: %d\nbytes: %d\nseconds: %.2f\nMB/s: %.1f\nexit code: %d\n' "$files" "$bytes" "$secs" "$mbps" "$code"
