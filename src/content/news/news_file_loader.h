#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/routines/routine.h"

namespace Orvanta::SceneManagement {

// Loads the news straight from a server of its own, without the start-up sequence: the start-up
// document, then its news, held in memory as not shown.
class NewsFileLoader : public engine::Component {
 public:
  NewsFileLoader() : Component(false) {}

  std::string serverPath;

 protected:
  void Start() override;

 private:
  engine::Routine Load();
};

}  // namespace Orvanta::SceneManagement
