/*
 * Launches curl through posix_spawnp, blocks until that child exits and reduces its exit status to
 * a bool.
 */
#include "support/curl_command.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace testing_support {

bool RunCurl(std::vector<std::string> args) {
  args.insert(args.begin(), {"curl", "--no-progress-meter", "--fail"});
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  // The list must end in a null pointer. Its entries point into args, which must stay unchanged
  // until the spawn.
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testing_support
