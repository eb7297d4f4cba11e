/*
 * Checks where layout groups, size fitters and aspect fitters place and size rectangles. Tests
 * build a root with children, set sizes and layout components, call RunLayout, and compare the
 * boxes measured from the world corners. The last test leaves the call to the UI system, which
 * lays out canvases during a tick when something has changed. Expected boxes follow from the same
 * sum: group size less padding and spacing, shared among the children by minimum, preferred and
 * expanded size.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_pass.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

// Where a child sits inside its parent, measured from the parent's upper-left corner, y down.
struct Box {
  float left, top, width, height;
  // Exact float comparison is enough here, since the expected values are whole numbers or binary
  // fractions such as 31.25.
  friend bool operator==(const Box&, const Box&) = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "{" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << "}";
}

Box BoxIn(const RectTransform& parent, const RectTransform& child) {
  // Corner 0 is the lower left, 1 the upper left and 2 the upper right. World y points up, so the
  // top distance is the parent's upper edge minus the child's.
  const auto p = parent.GetWorldCorners();
  const auto c = child.GetWorldCorners();
  return {c[0].x - p[0].x, p[1].y - c[1].y, c[2].x - c[0].x, c[1].y - c[0].y};
}

class LayoutTest : public ::testing::Test {
 protected:
  // Sizes the root itself; the layout component is added by the test, so one fixture serves rows,
  // columns and fitters.
  RectTransform& Group(Vector2 size) {
    RectTransform& rect = RectTransform::Of(root);
    rect.SetSizeDelta(size);
    return rect;
  }
  // Children are laid out in the order in which they are created here. The size matters where no
  // layout component takes control of it, and is overwritten otherwise.
  RectTransform& Child(const char* name, Vector2 size = {0, 0}) {
    GameObject& o = engine.CreateGameObject(name);
    o.transform().SetParent(&root.transform(), false);
    RectTransform& rect = RectTransform::Of(o);
    rect.SetSizeDelta(size);
    return rect;
  }
  LayoutElement& Element(RectTransform& rect) {
    return *rect.gameObject().AddComponent<LayoutElement>();
  }

  // The engine has to be declared first, because the root object is made from it during
  // construction.
  Engine engine;
  GameObject& root = engine.CreateGameObject("group");
};

struct RowCase {
  const char* name;
  std::function<void(HorizontalLayoutGroup&)> configure;
  float groupWidth;
  // The boxes wanted for the two children, in order of creation.
  Box first, second;
};

std::ostream& operator<<(std::ostream& out, const RowCase& c) { return out << c.name; }

class HorizontalRow : public LayoutTest, public ::testing::WithParamInterface<RowCase> {};

// Two children preferring 50 and 70 wide (minimum 20 each) and 30 tall, in a group 100 tall with
// padding 10 left and right, 5 top and bottom, and spacing 10.
TEST_P(HorizontalRow, SharesTheRowOut) {
  const RowCase& c = GetParam();
  RectTransform& group = Group({c.groupWidth, 100});
  auto* layout = root.AddComponent<HorizontalLayoutGroup>();
  // The order is left, right, top, bottom. In a group 300 wide this leaves 280 inside, and 90 of
  // the 100 in height.
  layout->SetPadding({10, 10, 5, 5});
  layout->SetSpacing(10);
  // The starting sizes differ from the preferred ones on purpose, so a result shows which of the
  // two the group used.
  RectTransform& a = Child("a", {40, 20});
  RectTransform& b = Child("b", {60, 30});
  for (auto [rect, width] : {std::pair{&a, 50.f}, std::pair{&b, 70.f}}) {
    LayoutElement& e = Element(*rect);
    e.SetMinWidth(20);
    e.SetPreferredWidth(width);
    e.SetPreferredHeight(30);
  }
  // Runs after the common settings, so that a row states just what it changes from the defaults.
  c.configure(*layout);

  RunLayout(root);

  EXPECT_EQ(BoxIn(group, a), c.first);
  EXPECT_EQ(BoxIn(group, b), c.second);
}

// By default the children are stretched. The preferred widths and the spacing take 50 + 10 + 70 =
// 130 of 280, and the surplus of 150 is split evenly: 50 + 75 = 125 and 70 + 75 = 145. The second
// child starts at 10 + 125 + 10 = 145, and both fill the inner height of 90.
INSTANTIATE_TEST_SUITE_P(Ui, HorizontalRow,
                         ::testing::Values(RowCase{"force_expand_shares_the_surplus",
                                                   [](HorizontalLayoutGroup&) {},
                                                   300,
                                                   {10, 5, 125, 90},
                                                   {145, 5, 145, 90}},
                                           RowCase{"preferred_sizes_without_expansion",
                                                   [](HorizontalLayoutGroup& g) {
                                                     // Without expansion the children keep their
                                                     // preferred sizes and the surplus stays empty, at
                                                     // the right and below.
                                                     g.SetChildForceExpandWidth(false);
                                                     g.SetChildForceExpandHeight(false);
                                                   },
                                                   300,
                                                   {10, 5, 50, 30},
                                                   {70, 5, 70, 30}},
                                           RowCase{"middle_centre_alignment",
                                                   [](HorizontalLayoutGroup& g) {
                                                     g.SetChildForceExpandWidth(false);
                                                     g.SetChildForceExpandHeight(false);
                                                     // Half of the free space goes before the row: 10 +
                                                     // 150 / 2 = 85 from the left, and 5 + (90 - 30) / 2
                                                     // = 35 from the top.
                                                     g.SetChildAlignment(TextAnchor::MiddleCenter);
                                                   },
                                                   300,
                                                   {85, 35, 50, 30},
                                                   {145, 35, 70, 30}},
                                           RowCase{"lower_right_alignment",
                                                   [](HorizontalLayoutGroup& g) {
                                                     g.SetChildForceExpandWidth(false);
                                                     g.SetChildForceExpandHeight(false);
                                                     // All of the free space goes before the row: 10 +
                                                     // 150 = 160 from the left, and 5 + 60 = 65 from the
                                                     // top.
                                                     g.SetChildAlignment(TextAnchor::LowerRight);
                                                   },
                                                   300,
                                                   {160, 65, 50, 30},
                                                   {220, 65, 70, 30}},
                                           RowCase{"too_narrow_shrinks_towards_the_minimum",
                                                   [](HorizontalLayoutGroup& g) {
                                                     // A group 100 wide has 100 - 20 - 10 = 70 for
                                                     // children that need at least 40 and prefer 120.
                                                     // They get the same share of the way between the
                                                     // two, (70 - 40) / (120 - 40) = 0.375, so the widths
                                                     // are 20 + 0.375 x 30 = 31.25 and 20 + 0.375 x 50 =
                                                     // 38.75.
                                                     g.SetChildForceExpandWidth(false);
                                                   },
                                                   100,
                                                   {10, 5, 31.25f, 90},
                                                   {51.25f, 5, 38.75f, 90}},
                                           RowCase{"sizes_not_controlled_are_kept",
                                                   [](HorizontalLayoutGroup& g) {
                                                     // The group now only positions the children. Their
                                                     // own 40 x 20 and 60 x 30 stand, and the preferred
                                                     // sizes of the layout elements are not applied.
                                                     g.SetChildControlWidth(false);
                                                     g.SetChildControlHeight(false);
                                                     g.SetChildForceExpandWidth(false);
                                                     g.SetChildForceExpandHeight(false);
                                                   },
                                                   300,
                                                   {10, 5, 40, 20},
                                                   {60, 5, 60, 30}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, ColumnLeavesOutIgnoredAndInactiveChildren) {
  RectTransform& group = Group({200, 400});
  auto* layout = root.AddComponent<VerticalLayoutGroup>();
  layout->SetSpacing(5);
  layout->SetChildForceExpandHeight(false);
  RectTransform& a = Child("a");
  RectTransform& ignored = Child("ignored", {10, 10});
  RectTransform& hidden = Child("hidden");
  RectTransform& b = Child("b");
  Element(a).SetPreferredHeight(100);
  // An ignored child takes neither height nor a gap and keeps its own 10 x 10. The inactive one
  // below is left out as well, although it has a preferred height.
  Element(ignored).SetIgnoreLayout(true);
  Element(hidden).SetPreferredHeight(50);
  hidden.gameObject().SetActive(false);
  Element(b).SetPreferredHeight(60);

  RunLayout(root);

  EXPECT_EQ(BoxIn(group, a), (Box{0, 0, 200, 100}));
  EXPECT_EQ(BoxIn(group, b), (Box{0, 105, 200, 60}));
  EXPECT_EQ(ignored.rect().size(), Vector2(10, 10));
  // 100 + 5 + 60: one gap for the two children that count.
  EXPECT_EQ(layout->preferredSize(RectAxis::Vertical), 165.f);
}

TEST_F(LayoutTest, ContentSizeFitterTakesTheGroupsPreferredHeight) {
  RectTransform& group = Group({200, 10});
  auto* layout = root.AddComponent<VerticalLayoutGroup>();
  layout->SetPadding({0, 0, 8, 12});
  layout->SetSpacing(4);
  // The fitter shares the object with the group and reads the height the group asks for. The
  // starting height of 10 must give way to 104, with padding and spacing included.
  root.AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
  Element(Child("a")).SetPreferredHeight(30);
  Element(Child("b")).SetPreferredHeight(50);

  RunLayout(root);

  EXPECT_EQ(group.rect().height, 8 + 30 + 4 + 50 + 12);
}

TEST_F(LayoutTest, ContentSizeFitterSizesATextToItsCharacters) {
  RectTransform& rect = Group({10, 10});
  auto* text = root.AddComponent<Text>();
  text->SetFontSize(20);
  // The widest line sets the width, 5 x 10 = 50, and the line count sets the height, 2 x 24 = 48;
  // the starting 10 x 10 has no influence.
  text->SetText("hello\nall");  // 5 characters of 10 on the widest line, 2 lines of 24
  auto* fitter = root.AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(FitMode::PreferredSize);
  fitter->SetVerticalFit(FitMode::PreferredSize);

  RunLayout(root);

  EXPECT_EQ(rect.rect().size(), Vector2(50, 48));
}

TEST_F(LayoutTest, DisabledLayoutComponentsFreezeTheLayout) {
  RectTransform& group = Group({300, 100});
  auto* layout = root.AddComponent<HorizontalLayoutGroup>();
  RectTransform& a = Child("a");
  RunLayout(root);
  ASSERT_EQ(BoxIn(group, a).width, 300);

  layout->SetEnabled(false);
  // The group grows after its layout component was disabled. The child keeps the 300 from the
  // first run: disabling neither resizes it nor restores its former size.
  group.SetSizeDelta({500, 100});
  RunLayout(root);

  EXPECT_EQ(BoxIn(group, a).width, 300);
}

struct AspectCase {
  const char* name;
  AspectMode mode;
  // Width divided by height, so 2 means twice as wide as tall.
  float ratio;
  Vector2 startSize;
  Vector2 expectedSize;
};

std::ostream& operator<<(std::ostream& out, const AspectCase& c) { return out << c.name; }

class AspectFitting : public LayoutTest, public ::testing::WithParamInterface<AspectCase> {};

// The parent is 200 x 100.
TEST_P(AspectFitting, KeepsTheRatio) {
  const AspectCase& c = GetParam();
  Group({200, 100});
  RectTransform& child = Child("picture", c.startSize);
  // An offset that shows afterwards whether the mode also took over the position.
  child.SetAnchoredPosition({30, 20});
  auto* fitter = child.gameObject().AddComponent<AspectRatioFitter>();
  fitter->SetAspectMode(c.mode);
  fitter->SetAspectRatio(c.ratio);

  RunLayout(root);

  EXPECT_EQ(child.rect().size(), c.expectedSize);
  // Fitting and enveloping tie the child to the parent and centre it; the other modes leave the
  // offset alone.
  const bool centred = c.mode == AspectMode::FitInParent || c.mode == AspectMode::EnvelopeParent;
  EXPECT_EQ(child.anchoredPosition(), centred ? Vector2(0, 0) : Vector2(30, 20));
}

// The first two rows derive one side from the other: 80 / 2 = 40 and 30 x 2 = 60. Fitting takes
// the largest size that stays inside 200 x 100, so ratio 1 gives 100 x 100 and ratio 4 gives 200 x
// 50. Enveloping takes the smallest size that covers the parent, so ratio 1 gives 200 x 200 and
// ratio 4 gives 400 x 100.
INSTANTIATE_TEST_SUITE_P(
    Ui, AspectFitting,
    ::testing::Values(
        AspectCase{"width_controls_height", AspectMode::WidthControlsHeight, 2, {80, 10}, {80, 40}},
        AspectCase{"height_controls_width", AspectMode::HeightControlsWidth, 2, {10, 30}, {60, 30}},
        AspectCase{"fit_square_in_wide_parent", AspectMode::FitInParent, 1, {10, 10}, {100, 100}},
        AspectCase{"fit_wide_in_wide_parent", AspectMode::FitInParent, 4, {10, 10}, {200, 50}},
        AspectCase{"envelope_square", AspectMode::EnvelopeParent, 1, {10, 10}, {200, 200}},
        AspectCase{"envelope_wide", AspectMode::EnvelopeParent, 4, {10, 10}, {400, 100}},
        AspectCase{"none_leaves_the_size", AspectMode::None, 4, {10, 30}, {10, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, UiSystemLaysOutCanvasesAfterUpdateWhenSomethingChanged) {
  root.AddComponent<Canvas>();  // covers the 1080 x 1920 screen
  auto* layout = root.AddComponent<VerticalLayoutGroup>();
  // Without this the child would be stretched to the full height and its preferred 100 would not
  // show.
  layout->SetChildForceExpandHeight(false);
  RectTransform& a = Child("a");
  LayoutElement& e = Element(a);
  e.SetPreferredHeight(100);

  // RunLayout is not called in this test: the tick itself has to lay out the canvas and then clear
  // the dirty flag.
  engine.Tick(1.0 / 60);
  EXPECT_EQ(a.rect().size(), Vector2(1080, 100));
  EXPECT_FALSE(engine.system<UiSystem>().layoutDirty());

  // Setting the height only marks the layout as dirty; the new size appears with the next tick.
  e.SetPreferredHeight(250);
  EXPECT_TRUE(engine.system<UiSystem>().layoutDirty());
  engine.Tick(1.0 / 60);
  EXPECT_EQ(a.rect().height, 250);

  // A change of resolution must lead to a new layout too, although no layout component was
  // touched.
  engine.screen().SetResolution(1920, 1080);
  engine.Tick(1.0 / 60);
  EXPECT_EQ(a.rect().width, 1920);
}

}  // namespace
