#!/usr/bin/env bash
# Installs what building and running the game needs when it is missing (no
# test tools), builds Scorrino and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCORRINO_TESTS=OFF -DSCORRINO_BENCH=OFF >/dev/null
cmake --build build --target scorrino
exec build/scorrino "$@"
