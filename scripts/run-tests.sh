#!/usr/bin/env bash
# Set-up, incremental build, then every test headless.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
export QT_QPA_PLATFORM=offscreen
cd "$TARVELO_BUILD"
# Twice as many tests as cores at once: most of a test's time is spent waiting on the compiler,
# gdb or a program it started, not on its own work.
ctest --output-on-failure -j "$(( $(nproc) * 2 ))" "$@"
