#!/usr/bin/env bash
# Runs every benchmark (build/tests/bench_*) on SQLite and PostgreSQL and writes
# each one's figures to FOLDER/bench_NAME.txt, the machine's `uptime` at its
# start and end beside them, so a "quiet" and a "loaded" table each take one
# command:
#   tests/bench/run-all.sh --out /tmp/quiet [--lines 250000] [--keep /tmp/benchsets] [--only REGEX]
# --lines and --keep go to the benchmarks on the shared data set (those
# whose --help names them; the others make their own data), which is made
# once and reused: FOLDER/sets when --keep is not given. --only runs the
# benchmarks whose name matches REGEX. PostgreSQL is the server named by
# INVENTORY_TEST_PG, or a throwaway one started for the run (as
# scripts/run-tests.sh starts it) when it is not set. Build first:
# `bash scripts/build.sh` (INVENTORY_BUILD_DIR names another build folder,
# as it does there). A benchmark that fails is named at the end and the
# script exits 1; the others still run.
set -uo pipefail
cd "$(dirname "$0")/../.."
lines=250000 out="" keep="" only="."
while [ $# -gt 0 ]; do
  case "$1" in
    --lines) lines="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    *) sed -n '2,15s/^# \{0,1\}//p' "$0"; exit 2 ;;
  esac
done
[ -n "$out" ] || { echo "run-all.sh: --out FOLDER is needed" >&2; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
keep=${keep:-$out/sets}
mkdir -p "$keep"
# Off screen unless a display is there. bench_signin times a start only on a
# display of its own without a window manager (it looks for the sign-in
# window among the screen's top windows, which a window manager's frames
# hide): it runs under xvfb-run when that is installed.
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen

if [ -z "${INVENTORY_TEST_PG:-}" ]; then
  pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
  pgdir=$(mktemp -d /tmp/invbenchpg.XXXXXX)
  port=$((50000 + RANDOM % 10000))
  as_pg=()
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$pgdir"; as_pg=(runuser -u postgres --); fi
  trap '"${as_pg[@]}" "$pgbin/pg_ctl" -D "$pgdir/data" -m immediate stop >/dev/null 2>&1; rm -rf "$pgdir"' EXIT
  "${as_pg[@]}" "$pgbin/initdb" -D "$pgdir/data" -U postgres -A trust -E UTF8 >/dev/null
  "${as_pg[@]}" "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/log" -w \
    -o "-k $pgdir -p $port -c listen_addresses='' -c fsync=off -c max_connections=200" start >/dev/null
  export INVENTORY_TEST_PG="host=$pgdir port=$port user=postgres dbname=postgres"
fi

failed=()
{ echo "start: $(uptime)"; } > "$out/uptime.txt"
for bench in "${INVENTORY_BUILD_DIR:-build}"/tests/bench_*; do
  name=$(basename "$bench")
  [[ -f "$bench" && -x "$bench" && "$name" =~ $only ]] || continue
  options=() launcher=()
  if [[ $name == bench_signin ]] && command -v xvfb-run >/dev/null; then launcher=(env -u QT_QPA_PLATFORM xvfb-run -a); fi
  if "$bench" --help 2>/dev/null | grep -q -- '--lines'; then options=(--lines "$lines" --keep "$keep"); fi
  echo "$name ${options[*]}"
  (
    echo "# $name ${options[*]}"
    echo "# before: $(uptime)"
    "${launcher[@]}" "$bench" "${options[@]}" 2>&1
    status=$?
    echo "# after: $(uptime)"
    exit $status
  ) > "$out/$name.txt" || failed+=("$name")
done
echo "end: $(uptime)" >> "$out/uptime.txt"
cat "$out/uptime.txt"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]} (see $out)"
  exit 1
fi
