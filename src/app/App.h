/*
 * Runs the whole program and returns the process's exit code.
 */
#pragma once

namespace cr {
int runApp(int argc, char** argv);
}
