#!/usr/bin/env bash
# Every test of the build carries one of the kinds a developer runs by label.
# Usage: every_test_labelled.sh BUILD_DIR
set -euo pipefail
kinds='^(unit|scenario|bridge|android|tools)$'
unlabelled="$(ctest --test-dir "$1" -N -LE "$kinds" | sed -n 's/^ *Test *#[0-9]*: //p')"
if [ -n "$unlabelled" ]; then
  echo "tests without a label (unit, scenario, bridge, android or tools; see tests/CMakeLists.txt):"
  echo "$unlabelled"
  exit 1
fi
echo "every test is labelled"
