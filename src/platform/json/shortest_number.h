#pragma once

namespace platform {

// The double that prints as the shortest text reading back to this float, so JSON files say 0.9
// rather than 0.8999999761581421.
double ShortestNumber(float value);

}  // namespace platform
