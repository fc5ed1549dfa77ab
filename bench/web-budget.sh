#!/usr/bin/env bash
# The browser build's budgets (download, first scene frame, idle menu frames) in headless
# Chromium: builds the web version, then web/test/budget.mjs. Usage: bench/web-budget.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-build >/dev/null
(cd web/test && npm ci --no-audit --no-fund --loglevel=error)
node web/test/budget.mjs build/web/web "${1:-5}"
