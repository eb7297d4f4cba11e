#pragma once

namespace app {

// Parses the command line and runs the chosen command; returns the process exit status.
int RunCli(int argc, char** argv);

}  // namespace app
