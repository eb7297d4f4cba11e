#include <cstdio>
#include <exception>

#include "app/cli.h"
#include "app/exit_status.h"

// Whatever a component failed to catch still ends the command with a message, not an abort.
int main(int argc, char** argv) {
  try {
    return app::RunCli(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "orvanta: stopped by an unexpected error: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "orvanta: stopped by an unexpected error\n");
  }
  return app::exit_status::kFailed;
}
