#!/usr/bin/env bash
# Set-up, incremental build, then the IDE (arguments are passed on: a file to open).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
exec "$TARVELO_BUILD/tarvelo" "$@"
