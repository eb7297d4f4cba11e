#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Runs `program` (found on the PATH) with `args`, no shell; false when it could not start or
// exited with a failure. Benchmarks measure our code against the standard tools this way.
bool RunProgram(const std::string& program, std::vector<std::string> args);

}  // namespace testing_support
