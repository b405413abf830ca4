#!/usr/bin/env bash
# Runs one stage of the test command and prints how long it took, so a slow
# stage shows in the log. Usage: stage.sh NAME COMMAND [ARG...]
set -uo pipefail
name=$1
shift
start=$(date +%s)
echo "=== stage ${name}: start"
"$@"
status=$?
elapsed=$(( $(date +%s) - start ))
printf '=== stage %s: %s in %dm%02ds\n' "$name" "$([[ $status -eq 0 ]] && echo passed || echo FAILED)" \
    $((elapsed / 60)) $((elapsed % 60))
exit $status
