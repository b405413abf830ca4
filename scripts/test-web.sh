#!/usr/bin/env bash
# The page's stage of the test command: the explainer page of the release
# tree (built by `make web`) in headless Chromium, against the tool of the
# same tree. puppeteer-core, at the version web/test/package-lock.json pins,
# is installed with npm into the tree (never into the sources); it drives the
# system's Chromium and downloads no browser. Screenshots go to
# TREE/web/screenshots.
# Usage: test-web.sh TREE
set -euo pipefail
cd "$(dirname "$0")/.."

tree=${1:?usage: $0 TREE}
page=$tree/web/dlt645-explain.html
tool=$tree/tools/dlt645
[[ -f $page ]] || { echo "test-web: no page $page (make web builds it)" >&2; exit 1; }
[[ -x $tool ]] || { echo "test-web: no tool $tool" >&2; exit 1; }

# Debian's chromium is a shell script around the browser itself.
chromium=/usr/lib/chromium/chromium
[[ -x $chromium ]] || chromium=$(command -v chromium)

driver=$tree/web/driver
mkdir -p "$driver"
if ! cmp -s web/test/package-lock.json "$driver/package-lock.json" || [[ ! -d $driver/node_modules ]]; then
    cp web/test/package.json web/test/package-lock.json "$driver/"
    (cd "$driver" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

rm -rf "$tree/web/screenshots"
node web/test/page_test.mjs --page "$page" --tool "$tool" --frames tests/frames/replies.json \
    --modules "$driver" --chromium "$chromium" --out "$tree/web/screenshots"
