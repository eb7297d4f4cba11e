/*
 * Checks how canvas groups on nested objects combine into one state, and how buttons and images
 * use the result. The table builds a chain of three objects, lets a row configure the group on
 * each, and asks for the effective state of the lowest: alphas multiply, and a cleared flag
 * anywhere on the way up wins. Two direct tests then follow that state into a button's
 * interactable answer and into the colour an image is drawn with.
 */
#include "engine/ui/canvas_group.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace {

using namespace engine;

struct GroupCase {
  const char* name;
  // Configures the groups on a grandparent, a parent and the leaf (each present).
  std::function<void(CanvasGroup& top, CanvasGroup& middle, CanvasGroup& leaf)> configure;
  CanvasGroupState expected;
};

std::ostream& operator<<(std::ostream& out, const GroupCase& c) { return out << c.name; }

class CanvasGroupChain : public ::testing::TestWithParam<GroupCase> {};

TEST_P(CanvasGroupChain, CombinesUpTheHierarchy) {
  Engine engine;
  GameObject& top = engine.CreateGameObject("top");
  GameObject& middle = engine.CreateGameObject("middle");
  GameObject& leaf = engine.CreateGameObject("leaf");
  middle.transform().SetParent(&top.transform());
  leaf.transform().SetParent(&middle.transform());
  GetParam().configure(*top.AddComponent<CanvasGroup>(), *middle.AddComponent<CanvasGroup>(),
                       *leaf.AddComponent<CanvasGroup>());

  // Taken from the leaf upwards, with the leaf's own group included: the row that multiplies
  // alphas needs its 0.8 as well.
  const CanvasGroupState state = CanvasGroup::Effective(leaf);

  EXPECT_FLOAT_EQ(state.alpha, GetParam().expected.alpha);
  EXPECT_EQ(state.interactable, GetParam().expected.interactable);
  EXPECT_EQ(state.blocksRaycasts, GetParam().expected.blocksRaycasts);
}

// The rows without any setting show the neutral state, alpha 1 with both flags true. The last row
// shows that an alpha of 1.7 is held to 1, so a group cannot brighten what lies below it.
INSTANTIATE_TEST_SUITE_P(
    Ui, CanvasGroupChain,
    ::testing::Values(GroupCase{"defaults_allow_everything",
                                [](CanvasGroup&, CanvasGroup&, CanvasGroup&) {},
                                {1.f, true, true}},
                      GroupCase{"alphas_multiply",
                                [](CanvasGroup& t, CanvasGroup& m, CanvasGroup& l) {
                                  // 0.5 x 0.5 x 0.8 = 0.2, one factor from each level.
                                  t.SetAlpha(0.5f);
                                  m.SetAlpha(0.5f);
                                  l.SetAlpha(0.8f);
                                },
                                {0.2f, true, true}},
                      GroupCase{"a_flag_cleared_anywhere_above_wins",
                                [](CanvasGroup& t, CanvasGroup& m, CanvasGroup&) {
                                  // The two flags are cleared on different levels, yet both are
                                  // false at the leaf: they are combined separately.
                                  t.interactable = false;
                                  m.blocksRaycasts = false;
                                },
                                {1.f, false, false}},
                      GroupCase{"ignore_parent_groups_stops_the_climb",
                                [](CanvasGroup& t, CanvasGroup& m, CanvasGroup&) {
                                  // Settings that must not reach the leaf. If the climb went on
                                  // past the middle group, alpha would be 0.05 and interactable
                                  // false.
                                  t.interactable = false;
                                  t.SetAlpha(0.1f);
                                  // The group that stops the climb still counts itself, so its 0.5
                                  // is the result.
                                  m.ignoreParentGroups = true;
                                  m.SetAlpha(0.5f);
                                },
                                {0.5f, true, true}},
                      GroupCase{"disabled_groups_have_no_say",
                                [](CanvasGroup&, CanvasGroup& m, CanvasGroup&) {
                                  // This would hide and block the leaf if it counted; disabling
                                  // the group removes its alpha and its flags together.
                                  m.SetAlpha(0.f);
                                  m.interactable = false;
                                  m.SetEnabled(false);
                                },
                                {1.f, true, true}},
                      GroupCase{
                          "alpha_is_clamped",
                          [](CanvasGroup&, CanvasGroup&, CanvasGroup& l) { l.SetAlpha(1.7f); },
                          {1.f, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Selectable, IsInteractableOnlyWhenEveryGroupAboveAllowsIt) {
  Engine engine;
  GameObject& panel = engine.CreateGameObject("panel");
  GameObject& object = engine.CreateGameObject("button");
  object.transform().SetParent(&panel.transform());
  auto* button = object.AddComponent<Button>();
  auto* group = panel.AddComponent<CanvasGroup>();

  EXPECT_TRUE(button->IsInteractable());
  // One condition is broken at a time and then restored, so that a later false has a single cause:
  // the group above, the button's own flag, and last the inactive parent.
  group->interactable = false;
  EXPECT_FALSE(button->IsInteractable());
  group->interactable = true;
  button->interactable = false;
  EXPECT_FALSE(button->IsInteractable());
  button->interactable = true;
  // All flags are true again here; the inactive parent alone is enough to switch the button off.
  panel.SetActive(false);
  EXPECT_FALSE(button->IsInteractable());
}

TEST(Graphic, ColourAsDrawnCarriesTheGroupAlpha) {
  Engine engine;
  GameObject& object = engine.CreateGameObject("image");
  auto* image = object.AddComponent<Image>();
  image->color = Color(1, 0, 0, 0.5f);
  // The group sits on the image's own object and still applies. Just the alpha is scaled, 0.5 x
  // 0.5 = 0.25, and red stays at 1.
  object.AddComponent<CanvasGroup>()->SetAlpha(0.5f);

  EXPECT_EQ(image->colorAsDrawn(), Color(1, 0, 0, 0.25f));
}

}  // namespace
