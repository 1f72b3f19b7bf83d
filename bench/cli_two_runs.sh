#!/usr/bin/env bash
# Two runs over one tree side by side, round after round: one formats the
# units in place on all threads through one set of names, the other checks
# them meanwhile through a second set (hard links to the same files), both
# with the same state directory, as a pre-commit check beside an editor's
# formatting run or two CI steps over one checkout. Neither run may refuse
# a file, neither may take the other's copy of old text for one an
# interrupted run left, and no text may be lost: after each round every unit
# holds its formatted text and no copy is left. Prints each kind of fault
# counted over all rounds and the time taken; exit code 1 on any fault.
# The mode says what the second run does: "check" as above; "same" formats
# the same names in place as well ("make format" started twice); "linked"
# formats the second set of names in place (two CI steps, each over its own
# names of one tree).
#   FORMATTER=path/to/Formatter bash bench/cli_two_runs.sh [rounds] [units] [check|same|linked]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
exe="${FORMATTER:-$here/build/Formatter}"
rounds="${1:-100}"
units="${2:-150}"
mode="${3:-check}"
case "$mode" in check | same | linked) ;; *) echo "unknown mode: $mode" >&2; exit 2 ;; esac
[ -x "$exe" ] || bash "$here/scripts/build.sh" Formatter

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'root = true\n' > .editorconfig
mkdir pristine expected state
export XDG_STATE_HOME="$work/state"

# Units of some hundred lines each; every other one gets shorter when
# formatted (trailing blanks go), the rest longer (indentation comes), so
# both ways of cutting an overwrite to length are met.
for i in $(seq 1 "$units"); do
  {
    printf 'unit f%d;\r\ninterface\r\nimplementation\r\n' "$i"
    for p in $(seq 1 40); do
      printf 'procedure P%d;\r\nbegin\r\n' "$p"
      if [ $((i % 2)) = 0 ]; then
        printf '  x := %d;                                        \r\n' "$p"
      else
        printf 'x:=%d;\r\n' "$p"
      fi
      printf 'end;\r\n'
    done
    printf 'end.\r\n'
  } > "pristine/f$i.pas"
done
"$exe" --out expected pristine/*.pas > /dev/null

refused=0 interrupted=0 lost=0 left=0 failed=0
start=$(date +%s.%N)
for round in $(seq 1 "$rounds"); do
  rm -rf a b
  mkdir a b
  cp pristine/*.pas a/
  # Formatting the same names, the files have one link each and are
  # written by renames; through a second set they are overwritten in place.
  if [ "$mode" != same ]; then
    for f in a/*.pas; do ln "$f" "b/${f#a/}"; done
  fi
  set +e
  "$exe" a/*.pas > formatted.txt &
  writer=$!
  # Started at another moment in each round.
  sleep "0.0$((RANDOM % 5))"
  case "$mode" in
    check) "$exe" --check b/*.pas > checked.txt ;;
    same) "$exe" a/*.pas > checked.txt ;;
    linked) "$exe" b/*.pas > checked.txt ;;
  esac
  checkCode=$?
  # Formatting in place, the second run has nothing left to report as different.
  [ "$mode" = check ] || [ "$checkCode" != 1 ] || checkCode=3
  wait "$writer"
  writeCode=$?
  set -e
  i=$(cat formatted.txt checked.txt | { grep -c 'interrupted run' || true; })
  n=$(cat formatted.txt checked.txt | { grep 'ERROR' || true; } | { grep -vc 'interrupted run' || true; })
  refused=$((refused + n))
  interrupted=$((interrupted + i))
  if [ "$writeCode" != 0 ] || { [ "$checkCode" != 0 ] && [ "$checkCode" != 1 ]; }; then
    failed=$((failed + 1))
  fi
  grep -E 'ERROR|interrupted run' formatted.txt checked.txt | head -3 >&2 || true
  for f in expected/*.pas; do
    cmp -s "$f" "a/${f#expected/}" || lost=$((lost + 1))
  done
  left=$((left + $(find state a b -name '*.~kavo-old' | wc -l)))
  find state a b -name '*.~kavo-old' -delete
done
end=$(date +%s.%N)
printf 'mode: %s  rounds: %d  units: %d  seconds: %.1f\n' "$mode" "$rounds" "$units" "$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}')"
printf 'refused: %d  called interrupted: %d  files without their formatted text: %d  copies left: %d  runs failed: %d\n' \
  "$refused" "$interrupted" "$lost" "$left" "$failed"
[ $((refused + interrupted + lost + left + failed)) = 0 ]
