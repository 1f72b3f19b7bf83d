#!/usr/bin/env bash
# Builds the platform, engine, configuration, component, component-library,
# plug-in and command-line tests, the command-line program and the plug-in
# with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/,
# runs those tests there and replays the fuzz target's seed inputs; any
# report stops the run. Containers mark the room they reserved beyond their
# end as unreadable (_GLIBCXX_SANITIZE_VECTOR), so a read one past a vector's
# end is caught however much the vector reserved; the tests' bounds checks
# (_GLIBCXX_ASSERTIONS) stay on. The corpus tests take every
# KAVO_CORPUS_SHARE-th file (8 unless set).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
echo "== Building the tests with the sanitizers into build-sanitize/"
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
# Every object of ours must be built with it: a vector grown by code without
# the marks and read by code with them would be reported falsely.
containers="-D_GLIBCXX_SANITIZE_VECTOR"
# GoogleTest is built from its sources (the googletest package) with the same
# flags, for the same reason.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAVO_GTEST_SOURCE=/usr/src/googletest \
  -DCMAKE_CXX_FLAGS="$sanitizers $containers -fno-omit-frame-pointer -g1 -Wno-maybe-uninitialized -Wno-format-truncation" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" >/dev/null
cmake --build build-sanitize -j "$(nproc)" --target \
  test_platform test_engine test_config test_components test_vcl test_ide test_cli Formatter kavo-fuzz-replay

export ASAN_OPTIONS="abort_on_error=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export KAVO_CORPUS_SHARE="${KAVO_CORPUS_SHARE:-8}"

# Left to the plain run, the tests that cannot run under the sanitizers:
plain_only=(
  # under a limit of the address space (ulimit -v) their shadow memory
  # cannot even be mapped
  'ShortOfMemory\.'
  # the program runs to its end under strace, and the leak checker does not
  # work under ptrace: it fails the run at its end (and the test that kills
  # the run at each of its calls in turn no longer comes to an end)
  'CrashSafeWrite\.(DirectorySyncedAfterRenames|InPlaceStepsReachTheDiskInOrder)$'
  'CrashSafeWrite\.(EditSavedWhileTheFileIsWrittenIsKept|FailedStepAfterTheWriteIsTold)$'
  'CrashSafeWrite\.KilledAtAnyWriteCallLosesNoText$'
  # under a limit of processes (RLIMIT_NPROC) the leak checker cannot start
  # the thread it needs
  'StoppedRun\.RefusedThreadsStillFormatEveryFile$'
  # the sanitizer's allocator ends the process where memory runs out; it
  # never throws the bad_alloc that the test waits for
  'ChildProcess\.DataGrowthBeyondTheRoomIsRefused$'
)

echo "== Running them"
ctest --test-dir build-sanitize -L '^test_(platform|engine|config|components|vcl|ide|cli)$' \
  -E "$(IFS='|'; echo "${plain_only[*]}")" \
  --output-on-failure -j "$(nproc)" --timeout 900

echo "== Replaying the fuzz target's seed inputs"
rm -rf build-sanitize/fuzz-seeds
bash fuzz/make-seeds.sh build-sanitize/fuzz-seeds
# Each input's name goes to the log before it runs, so the last one is the
# input that failed.
if [ -z "$(ls -A build-sanitize/fuzz-seeds)" ]; then
  echo "no seeds: the Free Pascal sources are not installed"
elif ! build-sanitize/kavo-fuzz-replay build-sanitize/fuzz-seeds 2>build-sanitize/fuzz-replay.log; then
  tail -n 60 build-sanitize/fuzz-replay.log
  exit 1
fi
