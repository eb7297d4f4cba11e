#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/events/event.h"
#include "engine/routines/routine.h"

namespace engine {
class Canvas;
class Image;
class RichText;
}  // namespace engine

namespace Orvanta::SceneManagement {

// The news panel: shows the held news the first time the user meets its version and stores that
// it was shown; later starts fill the panel and hide it at once.
class NewsFileManager : public engine::Component {
 public:
  // How long the panel waits at start for the start-up sequence to deliver news.
  static constexpr float kNewsWaitSeconds = 2;
  using Update = engine::Event<>;

  NewsFileManager() : Component(false) {}

  // Fetches the news picture into the panel (a stored one without a request), then announces
  // onNewsFileUpdated, also when there is no picture to show.
  engine::Routine GetImage(std::string imagePath);
  void ClosePanel();

  engine::Ref<engine::RichText> title;
  engine::Ref<engine::RichText> message;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Image> temp_image;
  engine::Ref<engine::Canvas> newsCanvas;
  Update onNewsFileUpdated;

 protected:
  void Start() override;

 private:
  engine::Routine ShowOnce();
};

}  // namespace Orvanta::SceneManagement
