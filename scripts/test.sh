#!/usr/bin/env bash
# Installs what is missing, builds everything (the first time several
# minutes: the plug-in, the tools, the tests and the benchmarks) and runs the
# whole test suite. Both steps print their progress as they go.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== Building everything into build/"
bash scripts/build.sh
echo "== Running the tests"
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 900
