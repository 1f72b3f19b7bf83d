#!/usr/bin/env bash
# Installs what is missing, builds, and runs the formatter on the given
# files and masks (all arguments are passed through).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
(cd "$here" && bash scripts/build.sh >/dev/null)
exec "$here/build/Formatter" "$@"
