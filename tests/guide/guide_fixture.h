#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "guide/guide_element.h"
#include "guide/guide_listener.h"
#include "guide/guide_manager.h"
#include "platform/capture_log_sink.h"
#include "platform/services.h"
#include "support/memory_settings_store.h"

namespace guide_test {

// Hears one guide event and remembers the times (and frames) it heard it.
class EventProbe : public engine::Component {
 public:
  explicit EventProbe(std::string eventName) : Component(false), eventName_(std::move(eventName)) {}

  void Hear() {
    times.push_back(engine().time().time());
    frames.push_back(engine().time().frameCount());
  }
  int count() const { return static_cast<int>(times.size()); }

  std::vector<double> times;
  std::vector<long long> frames;

 protected:
  void OnEnable() override {
    GuideManager::StartListening(eventName_, GuideListener(this, &EventProbe::Hear), &gameObject(),
                                 0);
  }
  void OnDisable() override {
    GuideManager::StopListening(eventName_, GuideListener(this, &EventProbe::Hear));
  }

 private:
  std::string eventName_;
};

// Destroys an object at once when it hears a guide event, as any listener may.
class ImmediateDestroyer : public engine::Component {
 public:
  ImmediateDestroyer(std::string eventName, engine::GameObject& target)
      : Component(false), eventName_(std::move(eventName)), target_(&target) {}

  void Hear() { engine().DestroyImmediate(target_.get()); }

 protected:
  void OnEnable() override {
    GuideManager::StartListening(eventName_, GuideListener(this, &ImmediateDestroyer::Hear),
                                 &gameObject(), 0);
  }

 private:
  std::string eventName_;
  engine::Ref<engine::GameObject> target_;
};

// One run of the application over a settings store that outlives it, so a test can restart the
// engine and see what the previous run stored. Frames are 0.5 s long unless a test says otherwise.
class GuideFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.5;

  GuideFixture() { StartEngine(); }
  ~GuideFixture() override { engine.reset(); }

  void StartEngine() {
    engine = std::make_unique<engine::Engine>(platform::Services{.settings = &store});
  }
  void Restart() {
    engine.reset();
    StartEngine();
  }
  void Tick(int frames = 1) { engine->RunFrames(frames, kFrame); }

  // Builds an object switched off, adds its components, lets `configure` set their fields and
  // then switches it on, as a scene load does.
  engine::GameObject& Build(const std::string& name,
                            const std::function<void(engine::GameObject&)>& configure) {
    engine::GameObject& object = engine->CreateGameObject(name);
    object.SetActive(false);
    configure(object);
    object.SetActive(true);
    return object;
  }

  GuideManager* AddManager(const std::function<void(GuideManager&)>& configure = {}) {
    GuideManager* manager = nullptr;
    Build("GuideManager", [&](engine::GameObject& o) {
      manager = o.AddComponent<GuideManager>();
      if (configure) configure(*manager);
    });
    return manager;
  }

  template <class Element = GuideElement>
  Element* AddElement(const std::string& name, const std::string& show, const std::string& hide,
                      const std::type_identity_t<std::function<void(Element&)>>& configure = {}) {
    Element* element = nullptr;
    Build(name, [&](engine::GameObject& o) {
      o.AddComponent<engine::CanvasGroup>()->SetAlpha(0.8f);
      element = o.AddComponent<Element>();
      element->eventToShow = show;
      element->eventToHide = hide;
      if (configure) configure(*element);
    });
    return element;
  }

  EventProbe* AddProbe(const std::string& eventName) {
    return engine->CreateGameObject("probe " + eventName).AddComponent<EventProbe>(eventName);
  }

  static float Alpha(const GuideElement& element) { return element.canvasGroupToHide->alpha(); }
  static bool BlocksInput(const GuideElement& element) {
    return element.canvasGroupToHide->blocksRaycasts;
  }

  platform::MemorySettingsStore store;
  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logScope{log};
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace guide_test
