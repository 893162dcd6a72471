#!/usr/bin/env bash
# Measures carpet-rally-server on loopback against a throwaway PostgreSQL cluster:
# board queries, own rank on a board of ENTRIES entries, snapshot commits and verified lap
# submissions (bench/server_load.cpp), plus the rank index alone (bench/bench_rank_index.cpp).
# Usage: tools/server-bench.sh [BUILD_DIR] [SECONDS] [THREADS] [ENTRIES]   (CI: 1 4 1000)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}" secs="${2:-10}" threads="${3:-32}" entries="${4:-1000000}"
if [ -z "${CR_BENCH_IN_CLUSTER:-}" ]; then
  CR_BENCH_IN_CLUSTER=1 exec pg_virtualenv -t timeout 1800 bash "$0" "$build" "$secs" "$threads" "$entries"
fi
work="$(mktemp -d)"
server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
export CARPET_RALLY_DATABASE="postgresql://$PGUSER:$PGPASSWORD@${PGHOST:-localhost}:${PGPORT:-5432}/$PGDATABASE"
port=$((20000 + RANDOM % 20000))
url="http://127.0.0.1:$port"
rank_board=CarpetRally_Easy_05

start_server() {
  "$build/carpet-rally-server" --listen "127.0.0.1:$port" --rate-address 1e9 --rate-player 1e9 --rate-register 1e9 \
    --rate-submit 1e9 2>>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 600); do
    curl -s -o /dev/null "$url/v1/boards" && return 0
    sleep 0.1
  done
  echo "server did not start"; cat "$work/server.log"; exit 1
}
stop_server() { kill "$server_pid"; wait "$server_pid" || true; server_pid=""; }

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) (other work shares it)"
"$build/carpet-rally" --headless --autopilot --until-finish --scene LevelEasy1 --frames 20000 \
  --record "$work/easy1.replay" --data-dir "$work/data" >/dev/null 2>&1
lap="$("$build/carpet-rally" replay verify "$work/easy1.replay" | sed -E 's/.*recorded ([0-9.]+) s.*/\1/' | tr -d .)"
lap=$((10#$lap))
start_server
"$build/bench/server_load" register --url "$url" --players "$threads" --out "$work/tokens"
stop_server

# Seed: ENTRIES players with an entry on the rank board (laps around a minute), and the load
# players on the first ten boards and at spread positions of the rank board.
t0=$(date +%s.%N)
psql -Xq <<SQL
INSERT INTO players(name, token_hash)
  SELECT 'seed' || g, sha256(convert_to('seed' || g, 'UTF8')) FROM generate_series(1, $entries) g;
INSERT INTO board_entries(board_id, player_id, lap_ms, replay)
  SELECT '$rank_board', id, 30000 + (hashint4(id::int) & 2147483647) % 60000, '\x00'::bytea
  FROM players WHERE name LIKE 'seed%';
INSERT INTO board_entries(board_id, player_id, lap_ms, replay)
  SELECT b, p.id, 30000 + (hashint4((p.id * 31 + n)::int) & 2147483647) % 60000, '\x00'::bytea
  FROM players p, unnest(ARRAY['CarpetRally_Easy_01','CarpetRally_Easy_02','CarpetRally_Easy_03','CarpetRally_Easy_04',
    'CarpetRally_Easy_06','CarpetRally_Easy_07','CarpetRally_Easy_08','CarpetRally_Easy_09','CarpetRally_Easy_10',
    '$rank_board']) WITH ORDINALITY AS t(b, n)
  WHERE p.name LIKE 'load%' AND NOT (b = 'CarpetRally_Easy_01')
  ON CONFLICT DO NOTHING;
ANALYZE;
SQL
echo "seeded $entries entries in $(echo "$(date +%s.%N) - $t0" | bc) s"
echo "for comparison, COUNT(*) over the index for a rank in the middle of the board:"
psql -Xq -c '\timing on' -c "SELECT count(*) FROM board_entries WHERE board_id = '$rank_board' AND lap_ms < 60000" \
  | grep -i time
start_server
grep "ranks read" "$work/server.log"
"$build/bench/server_load" run --url "$url" --tokens "$work/tokens" --seconds "$secs" --threads "$threads" \
  --rank-board "$rank_board" --replay "$work/easy1.replay" --lap "$lap"
echo "own rank with 4 players at once (latency without queueing):"
"$build/bench/server_load" run --url "$url" --tokens "$work/tokens" --seconds "$secs" --threads 4 \
  --rank-board "$rank_board" --phases rank
stop_server
if [ -x "$build/bench/bench_rank_index" ]; then
  "$build/bench/bench_rank_index" --benchmark_min_time=0.2 2>/dev/null | grep BM_
fi
