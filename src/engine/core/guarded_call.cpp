/*
 * Logs a guarded call's failure, omitting the colon when the reason is null.
 */
#include "engine/core/guarded_call.h"

#include "platform/log.h"

namespace engine {

void ReportGuardedCallFailure(const std::string& what, const char* reason) {
  platform::Log::Error(what + " failed" + (reason ? std::string(": ") + reason : std::string()));
}

}  // namespace engine
