#!/bin/sh
# Formats copies of a source tree with a Formatter program, with the
# defaults and with user line breaks off, and prints where directive lines
# stand (directive_lines.py). The source tree itself is never written.
#   bench/directive_lines.sh FORMATTER WORKDIR [SRC_ROOT] [SAMPLES]
set -eu
prog=$1
work=$2
src=${3:-/usr/share/fpcsrc}
samples=${4:-0}
here=$(cd "$(dirname "$0")" && pwd)
for mode in defaults nobreaks; do
    rm -rf "$work/$mode"
    mkdir -p "$work/$mode"
    cp -r "$src/." "$work/$mode/"
    chmod -R u+w "$work/$mode"
    {
        echo "root = true"
        echo "[*]"
        [ "$mode" = nobreaks ] && echo "delphi_keep_user_linebreaks = false"
    } > "$work/$mode/.editorconfig"
    (cd "$work/$mode" && "$prog" -r '*.pas' '*.pp' '*.inc' '*.lpr' '*.dpr' '*.dpk' > "$work/$mode.log" 2>&1) || true
done
python3 "$here/directive_lines.py" --samples "$samples" "$src" "$work/defaults" "$src" "$work/nobreaks"
