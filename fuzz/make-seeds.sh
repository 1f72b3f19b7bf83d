#!/usr/bin/env bash
# fuzz/make-seeds.sh <directory> [count]
# Writes seed inputs of the fuzz target from real code: the first <count>
# (300) Free Pascal units under 6 KB, each behind the 13 header bytes (settings
# mode, selection kind and random seed from the file number, a selection of
# 16 + 64).
set -euo pipefail
dir="${1:?usage: fuzz/make-seeds.sh <directory> [count]}"
count="${2:-300}"
mkdir -p "$dir"
i=0
while IFS= read -r f; do
  i=$((i+1))
  (printf "\\$(printf '%03o' $((i % 64)))\\$(printf '%03o' $((i % 256)))\0\0\0\x10\0\0\0\x40\0\0\0"; cat "$f") > "$dir/seed_$i"
done < <(find /usr/share/fpcsrc -name '*.pp' -size -6k 2>/dev/null | sort | head -n "$count")
echo "$i seed(s) in $dir"
