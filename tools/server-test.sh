#!/usr/bin/env bash
# The game-services server against a real PostgreSQL: a throwaway cluster (postgresql-common's
# pg_virtualenv, which also works as root) and servers on loopback ports, all stopped at the end.
# Usage: tools/server-test.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
pg_virtualenv -t timeout 600 python3 tests/server/server_api_test.py \
  --server "$build/carpet-rally-server" --game "$build/carpet-rally" ${CR_SERVER_TEST_ARGS:-}
# The game itself against the server, on a cluster of its own: a level played headless reaches the
# board with rank 1; a silent server leaves the game playing on.
exec pg_virtualenv -t timeout 600 python3 tests/server/game_client_test.py \
  --server "$build/carpet-rally-server" --game "$build/carpet-rally"
