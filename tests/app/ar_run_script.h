#pragma once

#include <string>

namespace app::testing_cli {

// A run script that enters the AR scene from Main by its control, plays `steps` there and goes
// back to Main with the back key.
inline std::string IntoArAndBack(const std::string& steps) {
  return R"({"do": "wait-scene", "scene": "Main", "timeout": 60}
{"do": "wait", "frames": 2}
{"do": "tap", "object": "Canvas/Layout/OpenAR"}
{"do": "wait-scene", "scene": "AR", "timeout": 5}
)" + steps +
         R"({"do": "key", "key": "back"}
{"do": "wait-scene", "scene": "Main", "timeout": 5}
)";
}

}  // namespace app::testing_cli
