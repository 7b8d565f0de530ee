#!/bin/sh
# Fails when a C++ file of the project differs from what clang-format makes of it (.clang-format).
# To format them instead, run it with --fix.
set -eu
cd "$(dirname "$0")/.."
dirs=""
for d in app bench catalogue fuzz platform pricing tests tools ui; do
    if [ -d "$d" ]; then dirs="$dirs $d"; fi
done
# shellcheck disable=SC2086
files=$(find $dirs -name '*.cpp' -o -name '*.h' | sort)
if [ "${1:-}" = "--fix" ]; then
    # shellcheck disable=SC2086
    clang-format -i $files
    exit 0
fi
# Each clang-format release lays some code out differently, so the tree is checked against the
# release it was formatted with (Debian 12's); another release only reports that it skips.
FORMATTED_WITH=14
version=$(clang-format --version | sed -n 's/.*clang-format version \([0-9]*\).*/\1/p')
if [ "$version" != "$FORMATTED_WITH" ]; then
    echo "check-format: skipped, clang-format $version is not $FORMATTED_WITH, which formatted the tree"
    exit 0
fi
# shellcheck disable=SC2086
clang-format --dry-run --Werror $files
echo "check-format: $(echo "$files" | wc -l) files as .clang-format says ($(clang-format --version))"
