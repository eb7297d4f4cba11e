#pragma once

#include <functional>

namespace Orvanta::SceneManagement {

// Receives the progress of a running download or load as a fraction from 0 to 1.
using ProgressUpdate = std::function<void(float percent)>;

}  // namespace Orvanta::SceneManagement
