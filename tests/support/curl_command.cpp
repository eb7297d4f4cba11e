/*
 * Puts the program's name and fixed options ahead of the caller's arguments.
 */
#include "support/curl_command.h"

#include "support/run_program.h"

namespace testing_support {

bool RunCurl(std::vector<std::string> args) {
  args.insert(args.begin(), {"curl", "--no-progress-meter", "--fail"});
  return RunProgram(std::move(args));
}

}  // namespace testing_support
