/*
 * Launches an external program for each URL and keeps its pid until waitpid has collected it.
 * Launch first sweeps up finished children without blocking, then spawns and records the new one;
 * the destructor runs the same sweep in its blocking form.
 */
#include "backends/url/system_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/log.h"

extern char** environ;

namespace platform {

SystemUrlOpener::SystemUrlOpener(std::string program) : program_(std::move(program)) {}

SystemUrlOpener::~SystemUrlOpener() { Reap(true); }

bool SystemUrlOpener::Launch(const std::string& url) {
  Reap(false);
  std::string program = program_;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  // posix_spawnp returns the error number itself, so errno is not consulted.
  int status = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
  if (status != 0) {
    Log::Error("Could not start " + program_ + " to open \"" + url +
               "\": " + std::strerror(status));
    return false;
  }
  running_.emplace_back(child, url);
  return true;
}

void SystemUrlOpener::Reap(bool wait) {
  std::erase_if(running_, [&](const std::pair<pid_t, std::string>& opener) {
    const auto& [child, url] = opener;
    int status = 0;
    pid_t result = 0;
    do {
      result = waitpid(child, &status, wait ? 0 : WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == 0) return false;  // still running
    // A child ended by a signal has no exit status and is logged as -1. A waitpid error drops the
    // entry without a warning.
    if (result == child && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      Log::Warning(program_ + " could not open \"" + url + "\" (exit status " +
                   std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
    return true;
  });
}

}  // namespace platform
