#!/usr/bin/env bash
# Installs what is missing, builds only the command-line program (the first
# time about half a minute of compiling, spread over the cores; later runs
# rebuild only what changed) and runs it on the given files and masks (all
# arguments are passed through). The build's progress goes to standard
# error, so standard output carries only the formatter's report.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/build.sh" Formatter >&2
exec "$here/build/Formatter" "$@"
