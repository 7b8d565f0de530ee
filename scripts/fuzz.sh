#!/bin/sh
# Builds the fuzz preset and runs every fuzz target for SECONDS (default 20), as many at once as
# there are processors, over its seed corpus in fuzz/corpus/<target>/ plus the new inputs it
# makes. New inputs go to build/fuzz/new-corpus/<target>/, never into the repository; a failing
# input is written to build/fuzz/findings/<target>/ and the script fails. Add it to the seed
# corpus once it is fixed. Given target names, it builds and runs only those.
#   ./scripts/fuzz.sh [seconds] [target...]
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-20}"
if [ $# -gt 0 ]; then
    shift
fi
cmake --preset fuzz >/dev/null
if [ $# -gt 0 ]; then
    cmake --build --preset fuzz --target "$@"
else
    cmake --build --preset fuzz
fi

build=build/fuzz
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$PWD/$build/runtime"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# One target per processor at a time: each target runs in one process for its whole time.
jobs=$(nproc)
run_target() { # run_target TARGET: writes $build/TARGET.status
    target=$1
    new="$build/new-corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$new" "$findings"
    dict=""
    if [ -f "fuzz/$target.dict" ]; then
        dict="-dict=fuzz/$target.dict"
    fi
    status=0
    # shellcheck disable=SC2086
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" $dict "$new" "fuzz/corpus/$target/" \
        >"$build/$target.log" 2>&1 || status=$?
    echo "$status" >"$build/$target.status"
}

targets="$*"
if [ -z "$targets" ]; then
    for corpus in fuzz/corpus/*/; do
        targets="$targets $(basename "$corpus")"
    done
fi
count=0
for target in $targets; do
    echo "fuzz: $target for ${seconds}s"
    run_target "$target" &
    count=$((count + 1))
    if [ "$count" -ge "$jobs" ]; then
        wait
        count=0
    fi
done
wait

failed=""
for target in $targets; do
    if [ "$(cat "$build/$target.status")" != 0 ]; then
        failed="$failed $target"
        tail -n 60 "$build/$target.log"
    fi
    echo "fuzz: $target"
    grep -E "^stat::number_of_executed_units|^Done " "$build/$target.log" | sed "s/^/  /"
done

if [ -n "$failed" ]; then
    echo "fuzz: findings in$failed (inputs in $build/findings/)"
    exit 1
fi
echo "fuzz: no findings"
