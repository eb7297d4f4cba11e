/*
 * Turns SIGINT or SIGTERM into a number the run can poll.
 */
#include "app/stop_signals.h"

#include <atomic>
#include <csignal>

namespace app {
namespace {

std::atomic<int> stopSignal{0};

void AskToStop(int signal) {
  stopSignal.store(signal);
  std::signal(signal, SIG_DFL);
}

}  // namespace

StopSignals::StopSignals() {
  // Clears a signal left by an earlier instance, since the variable outlives each object.
  stopSignal.store(0);
  std::signal(SIGINT, AskToStop);
  std::signal(SIGTERM, AskToStop);
}

StopSignals::~StopSignals() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

int StopSignals::received() { return stopSignal.load(); }

}  // namespace app
