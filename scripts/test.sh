#!/bin/sh
# Installs what is missing, checks the code's formatting, builds, and runs every test: the normal
# build, then everything but the tests of the real executable again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target over its seed corpus and new inputs for a
# short while (scripts/fuzz.sh; new inputs stay in build/fuzz/).
#   ./scripts/test.sh          all of that
#   ./scripts/test.sh --dev    the normal build and its tests alone (what the run on the other
#                              Debian release does; see the README)
# Compilations go through ccache when it is installed, with its cache outside the project
# (ccache's own default, ~/.cache/ccache, unless CCACHE_DIR says otherwise), so that a later run
# in the same folder, with fresh build folders, compiles only what changed.
set -eu
cd "$(dirname "$0")/.."
case "${1:-}" in
"") only_dev=0 ;;
--dev) only_dev=1 ;;
*)
    echo "usage: scripts/test.sh [--dev]" >&2
    exit 2
    ;;
esac
if [ "$only_dev" = 1 ]; then
    ./scripts/install-deps.sh --dev
else
    ./scripts/install-deps.sh
    ./scripts/check-format.sh
fi
if command -v ccache >/dev/null 2>&1; then
    # Read by CMake when it first configures a build folder.
    export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
fi
cmake --preset dev
cmake --build --preset dev
ctest --preset dev
if [ "$only_dev" = 1 ]; then
    exit 0
fi
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
./scripts/fuzz.sh 15
