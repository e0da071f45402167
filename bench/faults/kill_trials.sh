#!/usr/bin/env bash
# The long run of the fault-injection tests: every writer (workbooks in each
# format through the converter, Contacta's Save and Delete, the document
# history) killed at TRIALS random moments of a save (200 by default, against
# 8 in the test command), plus every step killed and failed, a full disk, a
# read-only target, a link and a FIFO. Prints, per writer, how many kills
# left the old file and how many the new one; any other outcome fails the
# run. Needs a build with the tests: kill_trials.sh BUILD_DIR [TRIALS].
set -euo pipefail
build=${1:?usage: kill_trials.sh BUILD_DIR [TRIALS]}
trials=${2:-200}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
start=$(date +%s)
status=0
VELMORA_FAULT_TRIALS=$trials QT_QPA_PLATFORM=offscreen "$build/bin/fault_injection_tests" >"$log" 2>&1 || status=$?
grep -E '^random kills|FAILED|Failure' "$log" || true
echo "fault injection: $trials random kills per writer, $(( $(date +%s) - start )) s, status $status"
exit "$status"
