#pragma once

#include "app/run_options.h"

namespace app {

// Runs the application until the run ends as asked; returns the process exit status and prints
// a clear message when the run did not end as asked.
int RunApplication(const RunOptions& options);

}  // namespace app
