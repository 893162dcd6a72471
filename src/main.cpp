/*
 * Reserves the startup heap, then returns runApp's result as exit code.
 */
#include "app/App.h"
#include "app/StartupHeap.h"

int main(int argc, char** argv) {
  cr::reserveStartupHeap();
  return cr::runApp(argc, argv);
}
