#!/usr/bin/env bash
# Runs each test program of a build once whole, in one process, its tests shuffled, so that what one test leaves
# behind fails another. The seed is fresh unless given, and printed. Usage: shuffled.sh [SEED [PRESET]]
set -euo pipefail
cd "$(dirname "$0")/.."

seed=${1:-$((RANDOM % 99999 + 1))}
bin=build/${2:-release}/bin
programs=(host_tests bridge_tests data_tests browser_tests checklists_tests mainwindow_tests app_tests)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

echo "Running each test program whole, shuffled with seed $seed"
# Side by side, as they share nothing. Like CTest's runs, they need no display: the window tests take the offscreen
# platform.
declare -A pids
for program in "${programs[@]}"; do
    QT_QPA_PLATFORM=offscreen "$bin/$program" --gtest_shuffle --gtest_random_seed="$seed" >"$logs/$program" 2>&1 &
    pids[$program]=$!
done

passed=0
failed=0
for program in "${programs[@]}"; do
    if wait "${pids[$program]}"; then
        passed=$((passed + 1))
        echo "$program: $(grep '^\[  PASSED  \]' "$logs/$program")"
    else
        failed=$((failed + 1))
        cat "$logs/$program"
        echo "$program failed. To repeat: $bin/$program --gtest_shuffle --gtest_random_seed=$seed"
    fi
done
echo "shuffled: $passed passed, $failed failed"
((failed == 0))
