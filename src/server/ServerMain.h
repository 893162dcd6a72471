#pragma once
// carpet-rally-server's body: the command line, migrations, rank indexes, the verifier pool and
// the HTTP server, until SIGTERM or SIGINT. `--verify-worker` runs a verifier worker instead.
namespace cr::server {

int serverMain(int argc, char** argv);

}  // namespace cr::server
