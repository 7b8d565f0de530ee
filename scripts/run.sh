#!/bin/sh
# Installs what is missing, builds, and starts the program with its sample catalogue.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
exec ./build/release/ZozivEduvodiriz
