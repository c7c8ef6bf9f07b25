#!/usr/bin/env bash
# Formats all C and C++ sources. With --check it changes nothing and fails when a file is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=(-i)
[[ ${1:-} != --check ]] || mode=(--dry-run --Werror)
find app bench cmake host ovx tests tools \( -name '*.cpp' -o -name '*.c' -o -name '*.h' \) -print0 |
    xargs -0 -P "$(nproc)" -n 32 clang-format "${mode[@]}"
