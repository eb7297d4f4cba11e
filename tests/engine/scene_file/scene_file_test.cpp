/*
 * Drives the scene file reader and writer from JSON text to live objects and back. LoadScene hands
 * the text to the reader by way of a registered scene builder and returns the error text, which is
 * empty on success; At then finds a loaded object by its path. The tests compare fields,
 * references, hooks and calls with the JSON, or look for parts of the error. Tests that write a
 * scene read it into a second engine, so that nothing of the first can stand in for a missing
 * part.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "../reflection/reflection_test_types.h"
#include "engine/engine.h"
#include "engine/reflection/instantiate.h"
#include "engine/scene_file/scene_file_reader.h"
#include "engine/scene_file/scene_file_writer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"
#include "support/temporary_folder.h"

namespace engine {
namespace {

using namespace test_types;

class SceneFileTest : public ::testing::Test {
 protected:
  // The registry is one instance shared by the whole process and this runs before each test, so
  // registering the same types again has to be harmless.
  void SetUp() override { RegisterTestTypes(TypeRegistry::Instance()); }

  // Loads `json` as scene "Main" of `e` through the scene manager, as a run does.
  static std::string LoadScene(Engine& e, const std::string& json) {
    // The scene manager keeps the builder, so the text is captured by value rather than by a
    // reference that could dangle. "main.json" is no real file, just the label that errors start
    // with.
    e.scenes().Register("Main", [json](Engine& engine, Scene& scene) {
      return BuildSceneFromJson(engine, scene, json, "main.json");
    });
    return e.scenes().LoadSceneNow("Main");
  }

  // Finds an object of the active scene by a path such as "Canvas/Panel": the part before the
  // first slash picks a root, and Transform::Find looks up the rest below it. The first root of
  // that name decides, so a later root with the same name is not tried. The result is null when
  // nothing matches.
  static GameObject* At(Engine& e, std::string_view path) {
    const auto slash = path.find('/');
    for (GameObject* root : e.scenes().GetActiveScene().GetRootGameObjects()) {
      // Without a slash the position is npos, and substr then takes the whole path as the root's
      // name.
      if (root->name() != path.substr(0, slash)) continue;
      if (slash == std::string_view::npos) return root;
      Transform* found = root->transform().Find(path.substr(slash + 1));
      return found ? &found->gameObject() : nullptr;
    }
    return nullptr;
  }

  Engine engine;
};

// Covers the forms a value can take. References are written as a plain path, as an object with
// "ref" and "component", and as "path:Component"; colours as hex text or as three or four numbers;
// enums by name or by number. Canvas refers to Panel and Button, which come later in the text, so
// a reference can't be resolved at the moment its field is read.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "tag": "UI", "layer": 5,
   "transform": {"localPosition": [1, 2, 3], "localRotation": {"euler": [0, 90, 0]}, "localScale": [2, 2, 2]},
   "components": [{"type": "Sample", "fields": {
       "count": 3, "speed": 0.5, "precise": 0.25, "label": "main", "mode": "Running", "flag": true,
       "offset": [1, 2], "direction": [0, 0, 1], "weights": [1, 2, 3, 4], "turn": [0, 0, 0, 1],
       "tint": "#FF000080", "shadow": [0, 0, 1], "area": {"x": 1, "y": 2, "width": 3, "height": 4},
       "other": "Canvas/Panel/Button", "anchor": {"ref": "Canvas/Panel", "component": "Transform"},
       "peer": "Canvas/Panel/Button:Sample", "numbers": [4, 5], "points": [[1, 0, 0]],
       "targets": ["Canvas", null], "home": {"label": "home", "marker": "Canvas/Panel"},
       "route": [{"label": "a"}, {"label": "b", "tint": [0, 1, 0, 1]}],
       "onDone": [{"target": {"ref": "Canvas/Panel/Button", "component": "Sample"}, "operation": "SetCount", "argument": 9},
                  {"target": "Canvas/Panel", "operation": "SetActive", "argument": false},
                  {"target": "Canvas/Panel/Button:Sample", "operation": "Follow", "argument": "Canvas/Panel"},
                  {"target": "Canvas/Panel/Button:Sample", "operation": "SetMode", "argument": "Done"},
                  {"target": "Canvas/Panel/Button:Sample", "operation": "Aim", "argument": [0, 1, 0]},
                  {"target": "Canvas:Sample", "operation": "Reset"}],
       "volume": 0.75}}],
   "children": [
     {"name": "Panel", "active": true, "children": [
       {"name": "Button", "components": [{"type": "SpecialSample", "fields": {"count": 7, "extra": 2, "other": "Canvas", "enabled": false}}]}]}]},
  {"name": "Hidden", "active": false, "components": [{"type": "Sample", "fields": {"mode": 2}}]}
]})";

TEST_F(SceneFileTest, BuildsObjectsFieldsAndReferencesAndReleasesThemAfterTheLoad) {
  ASSERT_EQ(LoadScene(engine, kScene), "");
  GameObject* canvas = At(engine, "Canvas");
  GameObject* panel = At(engine, "Canvas/Panel");
  GameObject* button = At(engine, "Canvas/Panel/Button");
  // Stops the test here if a lookup failed, since the lines below dereference all three.
  ASSERT_TRUE(canvas && panel && button);
  EXPECT_EQ(canvas->tag(), "UI");
  EXPECT_EQ(canvas->layer(), 5);
  EXPECT_EQ(canvas->transform().localPosition(), Vector3(1, 2, 3));
  EXPECT_NEAR(canvas->transform().localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(canvas->transform().localScale(), Vector3(2, 2, 2));
  EXPECT_TRUE(button->activeInHierarchy());  // children of a loaded scene are let in too
  EXPECT_FALSE(At(engine, "Hidden")->activeSelf());

  auto* s = canvas->GetComponent<Sample>();
  auto* b = button->GetComponent<SpecialSample>();
  ASSERT_TRUE(s && b);
  EXPECT_EQ(s->count, 3);
  EXPECT_FLOAT_EQ(s->speed, 0.5f);
  EXPECT_EQ(s->mode, Mode::Running);
  // The last hex pair is alpha: 0x80 is 128, hence 128/255. The shadow colour gives three numbers
  // and gets an alpha of 1.
  EXPECT_EQ(s->tint, (Color{1, 0, 0, 128.0f / 255.0f}));
  EXPECT_EQ(s->shadow, (Color{0, 0, 1, 1}));
  EXPECT_EQ(s->area.height, 4.0f);
  EXPECT_EQ(s->other.get(), button);
  EXPECT_EQ(s->anchor.get(), &panel->transform());
  // Button has no plain Sample but a SpecialSample, so ":Sample" in a reference also matches a
  // component of a derived type.
  EXPECT_EQ(s->peer.get(), b);
  ASSERT_EQ(s->targets.size(), 2u);
  EXPECT_EQ(s->targets[0].get(), canvas);
  // A null entry keeps its place in the list instead of being dropped.
  EXPECT_EQ(s->targets[1].get(), nullptr);
  EXPECT_EQ(s->home.marker.get(), panel);
  EXPECT_EQ(s->home.tint, Color::white());  // left out, so the default stays
  ASSERT_EQ(s->route.size(), 2u);
  EXPECT_EQ(s->route[1].tint, Color::green());
  EXPECT_FLOAT_EQ(s->volume(), 0.75f);
  EXPECT_EQ(b->extra, 2);
  EXPECT_FALSE(b->enabled());
  // Written as the number 2 in the file, which is the value of Done.
  EXPECT_EQ(At(engine, "Hidden")->GetComponent<Sample>()->mode, Mode::Done);

  // Hooks ran once the whole scene existed: Awake saw the fields and a forward reference.
  EXPECT_EQ(s->countSeenInAwake, 3);
  // Button comes after Canvas in the file, so this name could not be known if Awake ran while
  // objects were still being built.
  EXPECT_EQ(s->otherSeenInAwake, "Button");
  EXPECT_EQ(b->otherSeenInAwake, "Canvas");

  EXPECT_EQ(s->onDone.GetPersistentEventCount(), 6);
  // The calls run in the order of the file. The second one switches Panel off, yet the three after
  // it still reach Button below it, whose component is disabled as well.
  s->onDone.Invoke();
  // Follow is recorded with the name of the object its path led to, and the enum member "Done"
  // arrives as 2. The SetActive call went to Panel and so appears in neither journal.
  EXPECT_EQ(b->calls,
            (std::vector<std::string>{"SetCount 9", "Follow Panel", "SetMode 2", "Aim 0 1 0"}));
  EXPECT_EQ(s->calls, std::vector<std::string>{"Reset"});
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(SceneFileTest, WritingAndReadingBackGivesTheSameFile) {
  ASSERT_EQ(LoadScene(engine, kScene), "");
  const std::string written = WriteSceneJson(engine.scenes().GetActiveScene());

  Engine other;
  ASSERT_EQ(LoadScene(other, written), "");
  // Compared with the first written text, not with kScene, because the writer need not keep the
  // spelling of its source, such as hex colours or spacing.
  EXPECT_EQ(WriteSceneJson(other.scenes().GetActiveScene()), written);
  // References come back as references to the new objects.
  auto* s = At(other, "Canvas")->GetComponent<Sample>();
  EXPECT_EQ(s->other.get(), At(other, "Canvas/Panel/Button"));
  // Index 1 is the SetActive call on Panel. The target has to be the object in the second engine,
  // not the one the text was written from.
  EXPECT_EQ(s->onDone.persistentCalls()[1].target.get(), At(other, "Canvas/Panel"));
  EXPECT_FLOAT_EQ(s->speed, 0.5f);
  EXPECT_EQ(s->turn, At(engine, "Canvas")->GetComponent<Sample>()->turn);
}

TEST_F(SceneFileTest, ASceneFileIsABuilderForTheSceneManager) {
  testing_support::TemporaryFolder folder;
  const auto file = folder.path() / "main.json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the builder reads it.
  std::ofstream(file) << kScene;
  engine.scenes().Register("Main", SceneFileBuilder(file));
  ASSERT_EQ(engine.scenes().LoadSceneNow("Main"), "");
  EXPECT_NE(At(engine, "Canvas/Panel/Button"), nullptr);

  // Registering a builder for a file that doesn't exist goes through; the error comes from the
  // load and names the file.
  engine.scenes().Register("Missing", SceneFileBuilder(folder.path() / "missing.json"));
  EXPECT_NE(engine.scenes().LoadSceneNow("Missing").find("missing.json"), std::string::npos);
}

TEST_F(SceneFileTest, ErrorsNameTheFileThePathAndTheNameAndLeaveNothingBehind) {
  // Wraps a component list in the object Root/Item. Other is there as a target for references and
  // calls, and as a valid neighbour that must vanish too when the load fails.
  const auto object = [](const std::string& components) {
    return R"({"objects": [{"name": "Root", "children": [{"name": "Item", "components": [)" +
           components + R"(]}]}, {"name": "Other"}]})";
  };
  // Each text in `named` must occur somewhere in the error. They are kept apart so that the
  // wording between them may change.
  const struct {
    const char* what;
    std::string json;
    std::vector<std::string> named;
  } cases[] = {
      {"unknown type",
       object(R"({"type": "Sampel"})"),
       {"Root/Item", "unknown component type 'Sampel'"}},
      {"unknown field",
       object(R"({"type": "Sample", "fields": {"cuont": 1}})"),
       {"Root/Item", "'Sample' has no field 'cuont'"}},
      {"a reading set",
       object(R"({"type": "Sample", "fields": {"callCount": 1}})"),
       {"Root/Item", "Sample.callCount is read-only"}},
      {"wrong field type",
       object(R"({"type": "Sample", "fields": {"count": "three"}})"),
       {"Root/Item", "Sample.count", "expects int, not string"}},
      {"fraction for int",
       object(R"({"type": "Sample", "fields": {"numbers": [1, 2.5]}})"),
       {"Root/Item", "Sample.numbers[1]", "fraction"}},
      // Such numbers would be written back as null and not read again.
      {"float beyond its range",
       object(R"({"type": "Sample", "fields": {"speed": 1e39}})"),
       {"Root/Item", "Sample.speed", "beyond the range of float"}},
      {"vector beyond float range",
       R"({"objects": [{"name": "Root", "transform": {"localScale": [1, 1, -1e39]}}]})",
       {"Root", "Transform.localScale", "expects Vector3"}},
      {"unknown enum member",
       object(R"({"type": "Sample", "fields": {"mode": "Flying"}})"),
       {"Root/Item", "Sample.mode", "'Flying'"}},
      {"unknown struct field",
       object(R"({"type": "Sample", "fields": {"route": [{"lable": "x"}]}})"),
       {"Root/Item", "Sample.route[0]", "'lable'"}},
      {"unknown operation",
       object(
           R"({"type": "Sample", "fields": {"onDone": [{"target": "Other", "operation": "Explode"}]}})"),
       {"Root/Item", "Sample.onDone[0]", "'GameObject' has no operation 'Explode'"}},
      {"wrong argument",
       object(
           R"({"type": "Sample", "fields": {"onDone": [{"target": "Root/Item:Sample", "operation": "SetCount", "argument": true}]}})"),
       {"Root/Item", "Sample.onDone[0].argument", "expects int"}},
      {"argument of the wrong field type",
       object(
           R"({"type": "Sample", "fields": {"onDone": [{"target": "Root/Item:Sample", "operation": "Aim", "argument": [1, 2]}]}})"),
       {"Root/Item", "Sample.onDone[0].argument", "expects Vector3"}},
      {"argument to an operation without parameter",
       object(
           R"({"type": "Sample", "fields": {"onDone": [{"target": "Root/Item:Sample", "operation": "Reset", "argument": 1}]}})"),
       {"Root/Item", "Sample.onDone[0].argument", "takes no argument"}},
      {"missing argument",
       object(
           R"({"type": "Sample", "fields": {"onDone": [{"target": "Root/Item:Sample", "operation": "SetCount"}]}})"),
       {"Root/Item", "Sample.onDone[0]", "needs an argument"}},
      {"bad reference path",
       object(R"({"type": "Sample", "fields": {"other": "Root/Nothing"}})"),
       {"Root/Item", "Sample.other", "no object at 'Root/Nothing'"}},
      {"reference to a missing component",
       object(R"({"type": "Sample", "fields": {"peer": "Other:Sample"}})"),
       {"Root/Item", "Sample.peer", "'Other:Sample'"}},
      {"reference of the wrong type",
       object(R"({"type": "Sample", "fields": {"peer": "Other"}})"),
       {"Root/Item", "Sample.peer", "'Other' has no Sample"}},
      {"unknown object key",
       R"({"objects": [{"name": "Root", "colour": 1}]})",
       {"Root", "'GameObject' has no field 'colour'"}},
      {"unknown transform field",
       R"({"objects": [{"name": "Root", "transform": {"position": [0, 0, 0]}}]})",
       {"Root", "'Transform' has no field 'position'"}},
      {"not a component type",
       object(R"({"type": "Waypoint"})"),
       {"Root/Item", "'Waypoint' cannot be added"}},
      {"malformed JSON", R"({"objects": [{"name": "Root",]})", {"malformed JSON", "parse error"}},
      {"no object list", R"({"things": []})", {"'objects'"}},
  };
  for (const auto& c : cases) {
    Engine e;
    // The count is static and runs on across engines and cases, so it is compared with its value
    // before this load, not with zero.
    const int awakeBefore = Sample::awakeTotal;
    const std::string error = LoadScene(e, c.json);
    // Searching backwards from position 0 can match at the very start only, so this asks whether
    // the error begins with the file's label.
    EXPECT_EQ(error.rfind("main.json: ", 0), 0u) << c.what << ": " << error;
    for (const auto& part : c.named)
      EXPECT_NE(error.find(part), std::string::npos) << c.what << ": " << error;
    // Most of these files also hold valid objects, so an empty scene shows that a single error
    // discards the whole load, and the Awake count shows that no hook ran before that was known.
    EXPECT_EQ(e.scenes().GetActiveScene().rootCount(), 0) << c.what;
    EXPECT_EQ(Sample::awakeTotal, awakeBefore) << c.what;
    // A frame must still run after the failed load, with nothing left over from the discarded
    // objects.
    e.Tick(1.0 / 60);
  }
}

TEST_F(SceneFileTest, TemplatesStayOutOfTheSceneAndInstantiateIntoIt) {
  // The card refers to its own Label twice, in a field and as a call target, so that the test can
  // see where each clone's references lead. It is inactive, and so its clones start inactive.
  auto made = LoadTemplateFromJson(engine, R"({"name": "Card", "active": false,
      "components": [{"type": "Sample", "fields": {"count": 4, "other": "Card/Label",
                      "onDone": [{"target": "Card/Label", "operation": "SetActive", "argument": false}]}}],
      "children": [{"name": "Label"}]})",
                                   "card.json");
  ASSERT_TRUE(made) << made.Error();
  const ObjectTemplate& card = *made.Value();
  // The template exists now but has not become a root of the scene, and its Awake has not run.
  EXPECT_EQ(engine.scenes().GetActiveScene().rootCount(), 0);
  EXPECT_EQ(card.root().GetComponent<Sample>()->awakeCount, 0);

  GameObject& first = Instantiate(card);
  GameObject& second = Instantiate(card);
  EXPECT_EQ(first.name(), "Card(Clone)");
  EXPECT_EQ(engine.scenes().GetActiveScene().rootCount(), 2);
  // Hooks are looked at once the clone is switched on; the second clone stays off and still has
  // its reference resolved.
  first.SetActive(true);
  auto* s = first.GetComponent<Sample>();
  EXPECT_EQ(s->countSeenInAwake, 4);
  // "Card/Label" has to lead to the clone's own Label. Were the reference copied as it is, both
  // clones would point at the template's child and a call from one would change the shared
  // original.
  EXPECT_EQ(s->other.get(), first.children()[0].get());
  EXPECT_EQ(second.GetComponent<Sample>()->other.get(), second.children()[0].get());
  EXPECT_EQ(s->onDone.persistentCalls()[0].target.get(), first.children()[0].get());
  EXPECT_EQ(card.root().GetComponent<Sample>()->awakeCount, 0);

  // The template can be written back in the form it was read from.
  auto again = LoadTemplateFromJson(engine, WriteObjectJson(card.root()), "card-again.json");
  ASSERT_TRUE(again) << again.Error();
  // Two written texts are compared, so the spelling of the JSON above doesn't matter.
  EXPECT_EQ(WriteObjectJson(again.Value()->root()), WriteObjectJson(card.root()));

  auto broken = LoadTemplateFromJson(
      engine, R"({"name": "Card", "components": [{"type": "Nope"}]})", "card.json");
  ASSERT_FALSE(broken);
  // The label, the object's path and the reason follow one another, as they do for a scene.
  EXPECT_NE(broken.Error().find("card.json: Card: unknown component type 'Nope'"),
            std::string::npos);
  // These are the two clones from above; the failed template added nothing.
  EXPECT_EQ(engine.scenes().GetActiveScene().rootCount(), 2);
}

// Objects nested `depth` levels deep (the root is level 1).
std::string Nested(int depth) {
  // The root is written here, so each loop runs depth - 1 times. For a depth of 3 that opens two
  // inner objects and closes them again, and the return closes the root. Only the root has a name.
  std::string json = R"({"name": "Deep", "children": [)";
  for (int i = 1; i < depth; ++i) json += R"({"children": [)";
  for (int i = 1; i < depth; ++i) json += "]}";
  return json + "]}";
}

// Deep files from outside overflowed the stack (2,400 levels) of the reader; the limit is a
// load error, for scenes and templates alike.
TEST_F(SceneFileTest, NestingIsBoundedWithALoadError) {
  // 129 is the first depth past the limit, and 20000 is deep enough to exhaust the stack if the
  // reader recursed before it checked.
  for (const int depth : {129, 20000}) {
    SCOPED_TRACE(depth);
    Engine e;
    const std::string error = LoadScene(e, R"({"objects": [)" + Nested(depth) + "]}");
    EXPECT_NE(error.find("main.json: Deep"), std::string::npos) << error.substr(0, 300);
    EXPECT_NE(error.find("objects nest deeper than 128 levels"), std::string::npos);
    EXPECT_EQ(e.scenes().GetActiveScene().rootCount(), 0);
    auto made = LoadTemplateFromJson(e, Nested(depth), "deep.json");
    ASSERT_FALSE(made);
    EXPECT_NE(made.Error().find("objects nest deeper than 128 levels"), std::string::npos);
  }
  // Exactly 128 levels still load, which pins the limit from the other side.
  ASSERT_EQ(LoadScene(engine, R"({"objects": [)" + Nested(128) + "]}"), "");
  int levels = 0;
  // Each level has one child at most, so following the first child to the end counts every level.
  for (const GameObject* o = At(engine, "Deep"); o;
       o = o->children().empty() ? nullptr : o->children()[0].get())
    ++levels;
  EXPECT_EQ(levels, 128);
}

// Paths are a tree of names: a reference still finds the first object of its path, and errors
// still name the whole path, however long the names.
TEST_F(SceneFileTest, PathsAreNamedOnceAndStillResolveAndReport) {
  const std::string longName(5000, 'n');
  // Two siblings are both called A, and both have a B, but only the second has a C. The long name
  // is there because a path text stored for every object would repeat its 5000 characters each
  // time.
  const std::string json = R"({"objects": [{"name": ")" + longName + R"(", "children": [
      {"name": "A", "children": [{"name": "B"}]},
      {"name": "A", "children": [{"name": "B"}, {"name": "C"}]}]},
    {"name": "R", "components": [{"type": "Sample", "fields": {
       "other": ")" + longName +
                           R"(/A/B", "anchor": ")" + longName + R"(/A/C:Transform"}}]}]})";
  ASSERT_EQ(LoadScene(engine, json), "");
  auto* sample = At(engine, "R")->GetComponent<Sample>();
  GameObject* root = At(engine, longName);
  // "A/B" fits under both siblings, and the first one wins.
  EXPECT_EQ(sample->other.get(), root->children()[0]->children()[0].get());
  // The first A has no C, so the lookup must go on to the second A instead of giving up at the
  // first name that matches.
  EXPECT_EQ(sample->anchor.get(), &root->children()[1]->children()[1]->transform());

  // Left open inside S's child list; each use below adds the children and the closing brackets.
  const std::string tree = R"({"objects": [{"name": "R", "children": [{"name": "S", "children": [)";
  Engine e;
  const std::string fieldError = LoadScene(e, tree + R"({"name": "T", "colour": 1}]}]}]})");
  EXPECT_EQ(fieldError, "main.json: R/S/T: 'GameObject' has no field 'colour'");
  Engine f;
  // The second child is a number and has no name to report, so the error gives its index: T is
  // children[0] and the 3 is children[1].
  const std::string childError = LoadScene(f, tree + R"({"name": "T"}, 3]}]}]})");
  EXPECT_EQ(childError, "main.json: R/S/children[1]: expects an object, not number");
}

TEST_F(SceneFileTest, ErrorsStopAfterAHundredLines) {
  std::string json = R"({"objects": [)";
  // Every object has one unknown key, so the file holds exactly 1000 errors.
  for (int i = 0; i < 1000; ++i)
    json += std::string(i ? "," : "") + R"({"name": "O", "colour": 1})";
  Engine e;
  const std::string error = LoadScene(e, json + "]}");
  // 100 errors end in a line break and the closing summary has none, so 100 breaks mean 101 lines.
  // The summary counts the rest: 1000 - 100 = 900.
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 100) << error.substr(0, 300);
  EXPECT_TRUE(error.ends_with("main.json: 900 more errors")) << error.substr(error.size() - 100);
}

// A call whose target was moved to the persistent scene cannot be named in the written scene;
// it was written as a null target, which no reader takes.
TEST_F(SceneFileTest, AWrittenSceneLoadsWhenACallTargetMovedToThePersistentScene) {
  ASSERT_EQ(LoadScene(engine, R"({"objects": [
      {"name": "I", "components": [{"type": "Sample"}]},
      {"name": "B", "components": [{"type": "Sample", "fields": {"onDone": [
         {"target": "I:Sample", "operation": "Reset"}, {"target": "B:Sample", "operation": "SetCount", "argument": 2}]}}]}]})"),
            "");
  engine.scenes().DontDestroyOnLoad(*At(engine, "I"));
  const std::string written = WriteSceneJson(engine.scenes().GetActiveScene());
  Engine other;
  ASSERT_EQ(LoadScene(other, written), "") << written;
  const auto& calls = At(other, "B")->GetComponent<Sample>()->onDone.persistentCalls();
  // The call that lost its target is left out as a whole, and the second call moves up to index 0
  // with its operation intact.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].operation, "SetCount");
}

TEST_F(SceneFileTest, LoadsATenThousandObjectFile) {
  // 100 roots of 99 children each; every child refers to its root and to the child before it.
  std::string json = R"({"objects": [)";
  // 100 roots and 100 * 99 children make the 10,000 objects counted below.
  for (int r = 0; r < 100; ++r) {
    const std::string root = "Root" + std::to_string(r);
    json += r ? "," : "";
    json += R"({"name": ")" + root + R"(", "children": [)";
    for (int c = 0; c < 99; ++c) {
      json += c ? "," : "";
      json += R"({"name": "Item)" + std::to_string(c) +
              R"(", "components": [{"type": "Sample", "fields": {"count": )";
      // The count encodes the position: Item42 of Root57 gets 57 * 100 + 42 = 5742, so a mixed-up
      // object would show at once.
      json += std::to_string(r * 100 + c) + R"(, "other": ")" + root + R"(", "peer": )";
      // The first child has no one before it and gets a null peer; the others name their neighbour
      // by path, which makes 9800 component lookups.
      json += c ? "\"" + root + "/Item" + std::to_string(c - 1) + ":Sample\"" : std::string("null");
      json += "}}]}";
    }
    json += "]}";
  }
  json += "]}";

  ASSERT_EQ(LoadScene(engine, json), "");
  int objects = 0;
  // The visitor counts the object and returns true so that the walk goes on.
  for (GameObject* root : engine.scenes().GetActiveScene().GetRootGameObjects())
    root->VisitTree(true, [&](const GameObject&) { return ++objects, true; });
  EXPECT_EQ(objects, 10000);
  GameObject* item = At(engine, "Root57/Item42");
  ASSERT_NE(item, nullptr);
  auto* s = item->GetComponent<Sample>();
  EXPECT_EQ(s->count, 5742);
  EXPECT_EQ(s->other.get(), At(engine, "Root57"));
  EXPECT_EQ(s->peer.get(), At(engine, "Root57/Item41")->GetComponent<Sample>());
  EXPECT_EQ(s->countSeenInAwake, 5742);
}

TEST_F(SceneFileTest, ACanvasRootWithoutARectangleKeepsItsChildrensAnchoredPositions) {
  // The fixture registers the test types alone, so the UI components used here have to be added
  // first.
  RegisterUiTypes(TypeRegistry::Instance());
  ASSERT_EQ(LoadScene(engine, R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"name": "Corner", "components": [{"type": "RectTransform", "fields": {
      "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [20, 20], "anchoredPosition": [30, 40]}}],
      "children": [{"name": "Inner", "components": [{"type": "Image"}]}]}]}]})"),
            "");
  // Gives the canvas a frame in which to lay out its children before they are measured.
  engine.RunFrames(1, 1.f / 30);
  auto* corner = At(engine, "Canvas/Corner")->GetComponent<RectTransform>();
  EXPECT_EQ(corner->anchoredPosition(), Vector2(30, 40));
  const auto corners = corner->GetWorldCorners();
  // The 20 by 20 rectangle is centred on (30, 40) from the corner it is anchored to, so its first
  // corner is (30 - 10, 40 - 10).
  EXPECT_EQ(Vector2(corners[0]), Vector2(20, 30)) << "measured from the screen's corner";
}

}  // namespace
}  // namespace engine
