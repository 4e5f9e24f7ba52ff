#!/usr/bin/env bash
# Set-up, incremental build, then every test headless.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
export QT_QPA_PLATFORM=offscreen
cd "$TARVELO_BUILD"
ctest --output-on-failure -j "$(nproc)" "$@"
