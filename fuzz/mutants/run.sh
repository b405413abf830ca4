#!/usr/bin/env bash
# The mutation check of the fuzz harnesses: each patch here breaks the codec
# in one place, as its first line says. For each, the tree is copied to a scratch
# directory, the patch applied to the copy, the fuzz preset built there and
# both harnesses run through fuzz/run_fuzzer.sh with a fixed seed for
# FUZZ_TIME seconds each (the test command's 30 by default), side by side. A
# mutant is caught when a harness fails. The unmodified tree runs first and
# must not fail. Not part of the test command; run it by hand:
#   fuzz/mutants/run.sh [PATCH...]       (default: every *.patch here)
# Environment: FUZZ_TIME (30), FUZZ_SEED (1), MUTANT_DIR (a new temporary
# directory, kept), JOBS (6) for the builds; FUZZ_INPUT_TIMEOUT and
# FUZZ_RSS_MB as for run_fuzzer.sh.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
seconds=${FUZZ_TIME:-30}
seed=${FUZZ_SEED:-1}
jobs=${JOBS:-6}
scratch=${MUTANT_DIR:-$(mktemp -d -t dlt645-mutants.XXXXXX)}
mkdir -p "$scratch"
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs

if [[ $# -gt 0 ]]; then
    patches=("$@")
else
    patches=("$here"/*.patch)
fi

# A fresh copy of the sources, without build trees and version control.
copy_tree() {
    local to=$1
    rm -rf "$to" && mkdir -p "$to"
    tar -C "$root" --exclude=./build --exclude='./build-*' --exclude=./.git -cf - . |
        tar -C "$to" -xf -
}

# The first line of a failed run that says why: a broken invariant, a
# sanitizer's report, libFuzzer's timeout or memory limit.
reasons='dlt645 invariant broken|ERROR: [A-Za-z]+Sanitizer|runtime error'
reasons+='|ALARM: working on the last Unit|out-of-memory|deadly signal'

# The columns "caught by" and "why" of one mutant: for each harness that
# failed, "HARNESS, run N, S s" and its reason; empty when none failed.
describe() {
    local dir=$1 where="" why="" harness log runs reason took
    for harness in request reply; do
        log=$dir/run-$harness/log
        [[ -f $dir/run-$harness/failed ]] || continue
        runs=$(grep -a -E '^stat::number_of_executed_units' "$log" | tail -n 1 | awk '{print $2}')
        reason=$(grep -a -m 1 -E "$reasons" "$log" |
            sed -e 's/^.*dlt645 invariant broken: //' -e 's/^==[0-9]*==//' | cut -c1-110)
        took=$(cat "$dir/run-$harness/seconds")
        where+="${where:+; }$harness, run ${runs:-?}, $took s"
        why+="${why:+; }$harness: $reason"
    done
    echo "$where | $why"
}

run_one() {
    local name=$1 patch=$2 dir=$scratch/$1 tree
    tree=$dir/tree
    copy_tree "$tree"
    local title="the unmodified tree"
    [[ -n $patch ]] && title=$(head -n 1 "$patch")
    if [[ -n $patch ]] && ! patch -s -p1 -d "$tree" <"$patch"; then
        echo "| $title | patch does not apply | | |"
        return 1
    fi
    if ! (cd "$tree" && cmake --preset fuzz >"$dir/build.log" 2>&1 &&
            cmake --build --preset fuzz >>"$dir/build.log" 2>&1); then
        echo "| $title | build failed, see $dir/build.log | | |"
        return 1
    fi
    local harness pids=()
    for harness in request reply; do
        (
            start=$(date +%s)
            # A hang is ended by the input timeout; the outer limit only
            # guards against a run that does not stop.
            timeout $((seconds + 120)) "$root/fuzz/run_fuzzer.sh" \
                "$tree/build/fuzz/fuzz/${harness}_fuzzer" "$tree/fuzz/corpus/$harness" \
                "$dir/run-$harness" "$seconds" -seed="$seed" >"$dir/$harness.out" 2>&1
            status=$?
            mkdir -p "$dir/run-$harness"
            echo $(($(date +%s) - start)) >"$dir/run-$harness/seconds"
            [[ $status -ne 0 ]] && touch "$dir/run-$harness/failed"
        ) &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
    local columns caught
    columns=$(describe "$dir")
    if [[ -z $patch ]]; then
        caught=$([[ $columns == " | " ]] && echo "clean" || echo "FAILED")
    else
        caught=$([[ $columns == " | " ]] && echo "no" || echo "yes")
    fi
    echo "| $title | $caught | $columns |"
}

echo "mutants: $seconds s per harness, seed $seed, scratch $scratch"
echo
echo "| mutant | caught? | caught by (harness, run, time) | why |"
echo "|---|---|---|---|"
baseline=$(run_one unmodified "")
echo "$baseline"
failed=0
[[ $baseline == *"| clean |"* ]] || failed=1
for patch in "${patches[@]}"; do
    line=$(run_one "$(basename "$patch" .patch)" "$patch")
    echo "$line"
    [[ $line == *"| yes |"* ]] || failed=1
done
echo
if [[ $failed -ne 0 ]]; then
    echo "mutants: FAILED (the unmodified tree failed, or a mutant was not caught)"
    exit 1
fi
echo "mutants: every mutant caught, the unmodified tree clean"
