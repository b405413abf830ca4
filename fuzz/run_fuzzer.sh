#!/usr/bin/env bash
# One bounded libFuzzer run of a harness, as `make test-fuzz`, `make fuzz` and
# fuzz/mutants/run.sh start it:
#   run_fuzzer.sh FUZZER SEEDS WORK SECONDS [LIBFUZZER_OPTION...]
# The seeds are copied to WORK/corpus, so the committed ones stay as
# make_corpus.py wrote them. A crash, a broken invariant, an input that runs
# longer than FUZZ_INPUT_TIMEOUT seconds (a hang) or a run above FUZZ_RSS_MB
# megabytes fails the run; the input is left in WORK/ and the log in WORK/log.
set -uo pipefail

if [[ $# -lt 4 ]]; then
    echo "usage: $0 FUZZER SEEDS WORK SECONDS [LIBFUZZER_OPTION...]" >&2
    exit 2
fi
fuzzer=$1
seeds=$2
work=$3
seconds=$4
shift 4

here=$(cd "$(dirname "$0")" && pwd)
input_timeout=${FUZZ_INPUT_TIMEOUT:-5}
rss_mb=${FUZZ_RSS_MB:-2048}

rm -rf "$work" && mkdir -p "$work/corpus" && cp "$seeds"/* "$work/corpus/" || exit 1
name=$(basename "$fuzzer")
echo "fuzz: $name for $seconds s (an input may take $input_timeout s, $rss_mb MB)"
if ! "$fuzzer" -max_total_time="$seconds" -timeout="$input_timeout" -rss_limit_mb="$rss_mb" \
        -dict="$here/dlt645.dict" -max_len=2100 -print_final_stats=1 \
        -artifact_prefix="$work/" "$@" "$work/corpus" >"$work/log" 2>&1; then
    tail -n 40 "$work/log"
    echo "fuzz: $name FAILED; the input is in $work/"
    exit 1
fi
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/log"
grep -E '^#[0-9]+[[:space:]]+DONE' "$work/log" | tail -n 1
exit 0
