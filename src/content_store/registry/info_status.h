#pragma once

namespace Orvanta::SceneManagement {

// How a bundle reference obtained its stored information. Only ever set, for inspection;
// Updating and Loaded_Info are never set.
enum class InfoStatus : int {
  Not_Loaded = 0,
  Loaded_Locally = 1,
  Needs_Update = 2,
  Updating = 3,
  Loaded_Info = 4,
  No_Local_Info = 5,
};

}  // namespace Orvanta::SceneManagement
