#!/usr/bin/env bash
# alloc_fails.sh EXE: runs the program of alloc_fails.cpp under Wine and
# checks that it ended by std::abort (exit status 3).
set -uo pipefail
out=$(wine "$1" 2>&1)
status=$?
if [ "$status" -ne 3 ]; then
    echo "a failed allocation ended with status $status, not std::abort's 3" >&2
    printf '%s\n' "$out" >&2
    exit 1
fi
echo "a failed allocation ends the program by std::abort"
