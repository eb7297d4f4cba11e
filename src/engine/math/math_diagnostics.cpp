/*
 * Builds one error line from a type name and an index and logs it.
 */
#include "engine/math/math_diagnostics.h"

#include <string>

#include "platform/log.h"

namespace engine::math_detail {

void ReportIndexOutOfRange(std::string_view type, int index) {
  platform::Log::Error(std::string(type) + " index out of range: " + std::to_string(index));
}

}  // namespace engine::math_detail
