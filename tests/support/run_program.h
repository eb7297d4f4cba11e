#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Runs `args[0]` (found on PATH, no shell) with the rest as its arguments, its output to
// /dev/null; true when it exited with 0.
bool RunProgram(std::vector<std::string> args);

}  // namespace testing_support
