#!/usr/bin/env bash
# Installs what is missing, builds, and plays: a window when a display is there, headless otherwise.
# Extra arguments go to the game (for example --headless --frames 120).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build
exec build/spyglass "$@"
