#!/usr/bin/env bash
# Installs what is missing, builds and runs the tests. Usage: test.sh [release|sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-release}
scripts/build.sh "$preset"
ctest --preset "$preset" --parallel "$(nproc)"
