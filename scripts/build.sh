#!/usr/bin/env bash
# Installs the packages that are missing, then builds. Usage: build.sh [PRESET [TARGET...]]
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
while read -r package; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
done < <(grep -v '^#' scripts/packages.txt)

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    as_root=()
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

preset=${1:-release}
targets=("${@:2}")
cmake --preset "$preset" --log-level=WARNING
cmake --build --preset "$preset" --target "${targets[@]:-all}"
