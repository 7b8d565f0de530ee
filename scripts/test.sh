#!/bin/sh
# Installs what is missing, checks the code's formatting, builds, and runs every test: the normal
# build, then everything but the tests of the real executable again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target over its seed corpus and new inputs for a
# short while (scripts/fuzz.sh; new inputs stay in build/fuzz/).
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/check-format.sh
cmake --preset dev
cmake --build --preset dev
ctest --preset dev
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
./scripts/fuzz.sh 15
