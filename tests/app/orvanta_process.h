#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temporary_folder.h"

extern char** environ;

namespace app::testing_cli {

// The orvanta binary of this build; tests/CMakeLists.txt names it and builds it first.
inline std::filesystem::path OrvantaBinary() { return ORVANTA_BINARY; }

inline std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return std::move(content).str();
}

struct ProcessResult {
  int exitCode = -1;  // -1: it did not exit by itself in time and was killed
  std::string out;
  std::string err;
  double seconds = 0;
};

// The environment of this process for a child orvanta, leak checking at its exit turned off:
// the sanitizer's end-of-process check stops every thread, graphics driver threads included,
// and that now and then crashes the checker itself, turning a good run into a failed one. Leaks
// are still caught by the in-process tests, which run the same code.
inline std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> variables;
  std::string sanitizer = "ASAN_OPTIONS=detect_leaks=0";
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry = *variable;
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0)
      sanitizer = entry + ":detect_leaks=0";
    else
      variables.push_back(entry);
  }
  variables.push_back(sanitizer);
  return variables;
}

// Runs a program (`argv[0]`, a path; no shell) in the environment a child orvanta gets, its
// output kept in files; kills it when it has not ended after `limit`.
// `childPid`, when given, receives the child's process id once it runs; `workingFolder`, when
// given, is the folder it starts in.
inline ProcessResult RunProgram(std::vector<std::string> argv,
                                std::chrono::seconds limit = std::chrono::seconds(60),
                                std::atomic<pid_t>* childPid = nullptr,
                                const std::filesystem::path& workingFolder = {}) {
  testing_support::TemporaryFolder outputs;
  const std::string outFile = (outputs / "out").string();
  const std::string errFile = (outputs / "err").string();
  std::vector<char*> pointers;
  for (auto& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  std::vector<std::string> environment = ChildEnvironment();
  std::vector<char*> environmentPointers;
  for (auto& variable : environment) environmentPointers.push_back(variable.data());
  environmentPointers.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&files, workingFolder.c_str());
  ProcessResult result;
  pid_t pid = 0;
  const auto started = std::chrono::steady_clock::now();
  const int spawned =
      posix_spawn(&pid, pointers[0], &files, nullptr, pointers.data(), environmentPointers.data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << pointers[0];
    return result;
  }
  if (childPid) childPid->store(pid);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - started > limit) {
      ::kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << argv[0] << " did not end within " << limit.count() << " s";
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = ReadWhole(outFile);
  result.err = ReadWhole(errFile);
  return result;
}

// Runs the built orvanta with `args`, as RunProgram does.
inline ProcessResult RunOrvanta(const std::vector<std::string>& args,
                                std::chrono::seconds limit = std::chrono::seconds(60)) {
  std::vector<std::string> argv = {OrvantaBinary().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(std::move(argv), limit);
}

// The messages of a JSON-lines log, in order.
inline std::vector<std::string> LogMessages(const std::filesystem::path& file) {
  std::vector<std::string> messages;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_object() && json.contains("message"))
      messages.push_back(json["message"].get<std::string>());
  }
  return messages;
}

}  // namespace app::testing_cli
