#!/usr/bin/env bash
# Runs one stage of the test command and prints how long it took, so a slow
# stage shows in the log. Usage: stage.sh NAME COMMAND [ARG...]
# A stage that cannot run on this machine writes its reason into the file
# named by STAGE_SKIP_FILE and succeeds; it is reported as skipped.
set -uo pipefail
name=$1
shift
start=$(date +%s)
echo "=== stage ${name}: start"
STAGE_SKIP_FILE=$(mktemp)
export STAGE_SKIP_FILE
"$@"
status=$?
elapsed=$(( $(date +%s) - start ))
skipped=$(cat "$STAGE_SKIP_FILE")
rm -f "$STAGE_SKIP_FILE"
if [[ $status -eq 0 && -n $skipped ]]; then
    printf '=== stage %s: skipped (%s)\n' "$name" "$skipped"
    exit 0
fi
printf '=== stage %s: %s in %dm%02ds\n' "$name" "$([[ $status -eq 0 ]] && echo passed || echo FAILED)" \
    $((elapsed / 60)) $((elapsed % 60))
exit $status
