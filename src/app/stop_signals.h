#pragma once

namespace app {

// While it lives, SIGINT and SIGTERM ask the run to stop at the next frame instead of killing
// the process, so a run that is interrupted still finishes what it writes (a recording above
// all). A second signal is not caught: it ends the process as usual.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked, or 0.
  static int received();
};

}  // namespace app
