/*
 * Routes pointer input to interface objects and keeps canvases fitted and laid out. On the Poll
 * phase touches or the mouse become presses and releases; on AfterUpdate canvases are fitted to
 * the screen and, if something marked the layout dirty, laid out. A pointer event finds its
 * graphic by raycast, then climbs the parents to the nearest object with a matching handler.
 * presses_ links a release to its press by pointer id, so PointerDown has to come before PointerUp
 * for the same id.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_pass.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/takes_part.h"

namespace engine {
namespace {

// Parents come before their children, an order that RaycastAll later reads backwards. An inactive
// object or a disabled canvas cuts off its whole subtree.
void CollectGraphics(const GameObject& object, std::vector<Graphic*>& out) {
  if (!object.activeInHierarchy()) return;
  if (const auto* canvas = object.GetComponent<Canvas>(); canvas && !canvas->enabled()) return;
  for (Graphic* g : object.GetComponents<Graphic>())
    if (g->isActiveAndEnabled()) out.push_back(g);
  for (const auto& child : object.children()) CollectGraphics(*child, out);
}

template <class Handler>
bool Handles(const GameObject& object) {
  const auto handlers = object.GetComponents<Handler>();
  return std::any_of(handlers.begin(), handlers.end(), [](Handler* h) { return TakesPart(h); });
}

// The nearest object at or above the hit graphic with an enabled handler of the event.
template <class Handler>
GameObject* HandlerObject(const Graphic* hit) {
  if (!hit) return nullptr;
  for (GameObject* o = &hit->gameObject(); o; o = o->parent())
    if (Handles<Handler>(*o)) return o;
  return nullptr;
}

template <class Handler, class Call>
void Send(GameObject& object, Call call) {
  for (Handler* h : object.GetComponents<Handler>())
    if (TakesPart(h)) call(*h);
}

}  // namespace

void UiSystem::OnFramePhase(FramePhase phase) {
  if (phase == FramePhase::Poll) {
    RouteInput();
  } else if (phase == FramePhase::AfterUpdate) {
    // Fitting comes first so that the layout works from the canvases' current size.
    FitCanvases();
    if (layoutDirty_) RunLayoutPass();
  }
}

void UiSystem::ForceUpdateCanvases() {
  FitCanvases();
  RunLayoutPass();
}

void UiSystem::AddCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
    canvases_.emplace_back(&canvas);
  MarkLayoutDirty();
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
  MarkLayoutDirty();
}

void UiSystem::FitCanvases() {
  const Vector2 screen(static_cast<float>(engine_.screen().width()),
                       static_cast<float>(engine_.screen().height()));
  // Iterates over a copy, so canvases may be added or removed meanwhile without breaking the loop.
  for (const auto& canvas : std::vector<Ref<Canvas>>(canvases_))
    if (canvas) canvas->FitToScreen(screen);
}

void UiSystem::RunLayoutPass() {
  inLayout_ = true;
  for (const auto& canvas : std::vector<Ref<Canvas>>(canvases_))
    if (canvas && canvas->isRootCanvas()) RunLayout(canvas->gameObject());
  inLayout_ = false;
  // Cleared last, so requests made during the pass do not leave the flag set.
  layoutDirty_ = false;
}

std::vector<Canvas*> UiSystem::ScreenCanvasesInDrawOrder() const {
  std::vector<Canvas*> drawn;
  for (const auto& canvas : canvases_)
    if (canvas && canvas->coversScreen()) drawn.push_back(canvas.get());
  // Canvases with equal sortingOrder keep the order in which they were added.
  std::stable_sort(drawn.begin(), drawn.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return drawn;
}

std::vector<Graphic*> UiSystem::RaycastAll(Vector2 screenPoint) const {
  std::vector<Graphic*> drawn;
  for (const Canvas* canvas : ScreenCanvasesInDrawOrder())
    CollectGraphics(canvas->gameObject(), drawn);
  std::vector<Graphic*> hits;
  // What is drawn last lies on top, so the first hit is the topmost graphic.
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    Graphic* g = *it;
    if (g->raycastTarget && g->rectTransform().ContainsWorldPoint(screenPoint) &&
        CanvasGroup::Effective(g->gameObject()).blocksRaycasts)
      hits.push_back(g);
  }
  return hits;
}

Graphic* UiSystem::RaycastUi(Vector2 screenPoint) const {
  const auto hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : hits.front();
}

bool UiSystem::PointerDown(Vector2 screenPoint, int pointerId) {
  Graphic* hit = RaycastUi(screenPoint);
  GameObject* down = HandlerObject<PointerDownHandler>(hit);
  // Recorded even when nothing handles the press, because an object may handle just the click,
  // which PointerUp decides. A second press with the same id replaces the first.
  presses_[pointerId] = Press{screenPoint, down, HandlerObject<PointerClickHandler>(hit)};
  if (!down) return false;
  const PointerEventData data{pointerId, screenPoint, screenPoint, hit};
  Send<PointerDownHandler>(*down, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
  return true;
}

bool UiSystem::PointerUp(Vector2 screenPoint, int pointerId) {
  const auto found = presses_.find(pointerId);
  if (found == presses_.end()) return false;
  // Copied and erased before handlers run, so that a handler calling back into this system finds
  // the press already finished.
  const Press press = found->second;
  presses_.erase(found);
  Graphic* hit = RaycastUi(screenPoint);
  const PointerEventData data{pointerId, screenPoint, press.position, hit};
  bool handled = false;
  // The release goes to the object that took the press, wherever the pointer is now, and is left
  // out if that reference has become null.
  if (GameObject* down = press.downTarget.get()) {
    Send<PointerUpHandler>(*down, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    handled = Handles<PointerUpHandler>(*down);
  }
  GameObject* click = press.clickTarget.get();
  // A click needs press and release to resolve to the same object: pressing one button and
  // releasing over another clicks neither.
  if (click && click == HandlerObject<PointerClickHandler>(hit)) {
    Send<PointerClickHandler>(*click, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    handled = true;
  }
  return handled;
}

// Clicks in one step, without down or up events and without touching presses_.
bool UiSystem::PointerClick(Vector2 screenPoint) {
  Graphic* hit = RaycastUi(screenPoint);
  GameObject* click = HandlerObject<PointerClickHandler>(hit);
  if (!click) return false;
  const PointerEventData data{0, screenPoint, screenPoint, hit};
  Send<PointerClickHandler>(*click, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
  return true;
}

void UiSystem::RouteInput() {
  const Input& input = engine_.input();
  for (const Touch& touch : input.touches()) {
    if (touch.phase == TouchPhase::Began) {
      PointerDown(touch.position, touch.fingerId);
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      // A touch that began and ended within one frame arrives as ended only.
      if (!presses_.contains(touch.fingerId)) PointerDown(touch.position, touch.fingerId);
      PointerUp(touch.position, touch.fingerId);
    }
  }
  // A mouse that also acts as a touch (a desktop window) reaches the interface once, as the touch.
  if (input.touchCount() > 0) return;
  const Vector2 mouse(input.mousePosition());
  // Press before release, so a click within one frame still finds its press.
  if (input.GetMouseButtonDown(0)) PointerDown(mouse, kMousePointer);
  if (input.GetMouseButtonUp(0)) PointerUp(mouse, kMousePointer);
}

}  // namespace engine
