#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace app {

int RunCli(int argc, char** argv) {
  CLI::App cli{"Orvanta: printed pages brought to life"};
  cli.require_subcommand(1);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  return 0;
}

}  // namespace app
