#!/usr/bin/env bash
# Measures the hall of fame's server (framberg-server) on this machine and prints its rows of the
# README's performance table: verifications per second, submit-to-verified latency, table queries
# with a million stored results on SQLite and PostgreSQL, and the server's memory. Needs a build
# with the server and the benchmarks (default build/) and Debian's postgresql; takes a minute
# or two. Extra arguments go to the benchmark (--workers N, --cups M, --clients C, --rows R,
# --seconds S, --threads T, --parts verify,latency,sqlite,postgresql).
#
#   bash tools/measure_hall.sh [BUILD_DIR] [ARGS...]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
shift || true
out=$("$build/bench/framberg_hall_bench" "$@")
get() { awk -v n="$1" '$1 == n { print $2; exit }' <<< "$out"; }
fmt() { printf "%.${2:-0}f" "$(get "$1")"; }
mb() { awk -v kb="$(get "$1")" 'BEGIN { printf "%.1f", kb / 1000 }'; }
row() { printf '| %s | %s | `%s` |\n' "$1" "$2" "$3"; }
bench="framberg_hall_bench (tools/measure_hall.sh)"

echo "| figure | value | measured by |"
echo "|---|---|---|"
row "whole one-player daily cups verified by framberg-server --workers $(get verify_workers) on $(get verify_cores) cores ($(get verify_cups) queued cups, SQLite): per worker / all workers / per second of CPU (server and replays)" \
  "$(fmt verify_cups_per_s_per_worker 1) / $(fmt verify_cups_per_s) / $(fmt verify_cups_per_cpu_s 1) cups a second ($(fmt verify_cpu_ms_per_cup 1) ms of CPU a cup)" "$bench"
row "$(get latency_clients) clients submitting a cup at once, $(get latency_workers) workers, SQLite: POST answered p50 / p99; POST to GET /api/sessions/ID saying verified (polled every 5 ms) p50 / p99 / max" \
  "$(fmt latency_post_p50_ms) / $(fmt latency_post_p99_ms) ms; $(fmt latency_verified_p50_ms) / $(fmt latency_verified_p99_ms) / $(fmt latency_verified_max_ms) ms" "$bench"
for db in sqlite postgresql; do
  row "GET /api/halls/daily/DATE and GET /api/halls/hills with $(get query_rows) rows in cups and in jumps, $db, $(get "query_${db}_threads") client threads: answers a second (mean ms of one)" \
    "$(fmt "query_${db}_daily_per_s") ($(fmt "query_${db}_daily_ms" 2) ms) and $(fmt "query_${db}_hills_per_s") ($(fmt "query_${db}_hills_ms" 2) ms)" "$bench"
done
row "the second migration (each handle's best cup of each day) over $(get query_rows) cups: SQLite / PostgreSQL" \
  "$(fmt query_sqlite_migrate_s 1) / $(fmt query_postgresql_migrate_s 1) s" "$bench"
row "framberg-server's resident memory (VmRSS): idle / at most under the $(get latency_clients) submissions / at most under the queries on SQLite / on PostgreSQL; peak (VmHWM) under the submissions" \
  "$(mb rss_idle_kb) / $(mb rss_submissions_kb) / $(mb rss_sqlite_queries_kb) / $(mb rss_postgresql_queries_kb) MB; $(mb rss_submissions_hwm_kb) MB" \
  "/proc/PID/status every 20 ms ($bench)"
