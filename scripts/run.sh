#!/bin/sh
# Installs what is missing, builds, and starts the program with its sample catalogue.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
# The icon file is looked up in the current directory, so start from the program's folder.
cd build/release
exec ./ZozivEduvodiriz
