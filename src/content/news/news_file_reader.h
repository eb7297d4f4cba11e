#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class RichText;
}  // namespace engine

namespace Orvanta::SceneManagement {

class NewsFileManager;

// A second view of the news: copies the panel's texts and picture whenever the panel announces
// that its picture has been handled.
class NewsFileReader : public engine::Component {
 public:
  NewsFileReader() : Component(false) {}
  ~NewsFileReader() override;

  engine::Ref<NewsFileManager> manager;
  engine::Ref<engine::RichText> title;
  engine::Ref<engine::RichText> message;
  engine::Ref<engine::Image> image;

 protected:
  void Awake() override;

 private:
  void DisplayNews();
};

}  // namespace Orvanta::SceneManagement
