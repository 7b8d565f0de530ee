#!/bin/sh
# Builds the fuzz preset and runs every fuzz target for SECONDS (default 20) over its seed corpus
# in fuzz/corpus/<target>/ plus the new inputs it makes. New inputs go to
# build/fuzz/new-corpus/<target>/, never into the repository; a failing input is written to
# build/fuzz/findings/<target>/ and the script fails. Add it to the seed corpus once it is fixed.
#   ./scripts/fuzz.sh [seconds]
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-20}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

build=build/fuzz
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$PWD/$build/runtime"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

failed=""
for corpus in fuzz/corpus/*/; do
    target=$(basename "$corpus")
    new="$build/new-corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$new" "$findings"
    dict=""
    if [ -f "fuzz/$target.dict" ]; then
        dict="-dict=fuzz/$target.dict"
    fi
    echo "fuzz: $target for ${seconds}s"
    # shellcheck disable=SC2086
    if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" $dict "$new" "$corpus" \
        >"$build/$target.log" 2>&1; then
        failed="$failed $target"
        tail -n 60 "$build/$target.log"
    fi
    grep -E "^stat::number_of_executed_units|^Done " "$build/$target.log" | sed "s/^/  /"
done

if [ -n "$failed" ]; then
    echo "fuzz: findings in$failed (inputs in $build/findings/)"
    exit 1
fi
echo "fuzz: no findings"
