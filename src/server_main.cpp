/*
 * Hands the command line to serverMain and uses its result as the exit code.
 */
#include "server/ServerMain.h"

int main(int argc, char** argv) { return cr::server::serverMain(argc, argv); }
