#pragma once

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

void ReportGuardedCallFailure(const std::string& what, const char* reason);

// Runs `call`; an exception it throws, of any type, goes to the engine log as
// "<what> failed: <reason>" rather than to the caller, because one failing hook, listener or
// condition must not stop the frame for everything else. `what` is a text, or a callable that
// makes one: it is asked only after a failure, so it must not trust what the call may have
// destroyed. Returns false when the call threw.
template <class What, class Call>
bool GuardedCall(What&& what, Call&& call) {
  auto describe = [&]() -> std::string {
    if constexpr (std::is_invocable_v<What&>)
      return what();
    else
      return std::string(what);
  };
  try {
    std::forward<Call>(call)();
    return true;
  } catch (const std::exception& e) {
    ReportGuardedCallFailure(describe(), e.what());
  } catch (...) {
    ReportGuardedCallFailure(describe(), nullptr);
  }
  return false;
}

}  // namespace engine
