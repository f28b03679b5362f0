#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, the core suite
# again under AddressSanitizer and UndefinedBehaviorSanitizer, the Debian
# package installed and started, and a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

kestor_install_packages "${KESTOR_BUILD_PACKAGES[@]}"

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

summary=()
run_suite() {
    local name=$1 dir=$2
    shift 2
    cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    local log
    log=$(mktemp)
    local rc=0
    (cd "$dir" && ctest --output-on-failure -j "$jobs") 2>&1 | tee "$log" || rc=$?
    summary+=("$name: $(grep -E 'tests passed|tests failed' "$log" | tail -n 1)")
    rm -f "$log"
    return $rc
}

run_suite "normal build" build/test -DCMAKE_BUILD_TYPE=Debug
run_suite "sanitizer build (core)" build/asan -DCMAKE_BUILD_TYPE=Debug -DKESTOR_GUI=OFF -DKESTOR_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"

step_rc=0
bash scripts/package-test.sh build/test || step_rc=$?
summary+=("package: $([ $step_rc -eq 0 ] && echo PASS || echo FAIL)")
[ $step_rc -eq 0 ] || { printf '%s\n' "${summary[@]}"; exit $step_rc; }

bash scripts/fuzz.sh || step_rc=$?
summary+=("fuzzing (${KESTOR_FUZZ_SECONDS:-20} s a target): $([ $step_rc -eq 0 ] && echo PASS || echo FAIL)")

echo
echo "Summary"
for line in "${summary[@]}"; do echo "  $line"; done
exit $step_rc
