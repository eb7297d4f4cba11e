#pragma once

#include <map>
#include <vector>

#include "engine/core/object.h"
#include "engine/engine_system.h"
#include "engine/math/vector2.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;
class Graphic;

// The interface side of the frame. At the Poll phase it routes touches (and the left mouse
// button, as pointer -1, in frames without touches) to the pointer handlers under them; at the
// AfterUpdate phase it sizes the screen canvases to the screen and, when something that feeds
// layout changed, runs automatic layout on every canvas tree. Moving an element (its anchored
// position) does not ask for layout; changes layout cannot see (reordering children) are picked up
// by MarkLayoutDirty or ForceUpdateCanvases.
class UiSystem : public EngineSystem {
 public:
  static constexpr int kMousePointer = -1;

  explicit UiSystem(Engine& engine) : engine_(engine) {}
  void OnFramePhase(FramePhase phase) override;

  void MarkLayoutDirty() {
    if (!inLayout_) layoutDirty_ = true;
  }
  bool layoutDirty() const { return layoutDirty_; }
  // Canvas sizes and automatic layout, now.
  void ForceUpdateCanvases();

  // Enabled canvases register themselves.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  // The enabled screen-covering canvases, drawn first to last: by sorting order, then in the order
  // they were enabled.
  std::vector<Canvas*> ScreenCanvasesInDrawOrder() const;

  // The graphics under a screen point that catch pointer hits, top-most first: raycast targets on
  // enabled screen canvases whose canvas groups block raycasts. Hidden subtrees (inactive objects,
  // disabled nested canvases) take no part.
  std::vector<Graphic*> RaycastAll(Vector2 screenPoint) const;
  Graphic* RaycastUi(Vector2 screenPoint) const;

  // Pointer events, as touches make them; each returns whether a handler received the event.
  bool PointerDown(Vector2 screenPoint, int pointerId = 0);
  // Pointer-up goes to the object that took the pointer-down; a click follows when the pointer
  // is released over the click handler it went down on.
  bool PointerUp(Vector2 screenPoint, int pointerId = 0);
  // A click alone, as a scripted tap gives it: reaches a button's onClick when it is interactable.
  bool PointerClick(Vector2 screenPoint);

 private:
  struct Press {
    Vector2 position;
    Ref<GameObject> downTarget;
    Ref<GameObject> clickTarget;
  };

  void FitCanvases();
  void RunLayoutPass();
  void RouteInput();

  Engine& engine_;
  std::vector<Ref<Canvas>> canvases_;
  std::map<int, Press> presses_;
  bool layoutDirty_ = true;
  bool inLayout_ = false;
};

}  // namespace engine
