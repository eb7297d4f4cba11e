#pragma once

#include <string_view>

namespace engine::math_detail {

// Logs an out-of-range component or element index; the caller then falls back to a valid one.
void ReportIndexOutOfRange(std::string_view type, int index);

}  // namespace engine::math_detail
