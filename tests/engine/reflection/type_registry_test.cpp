/*
 * Checks how the type registry finds types by name, C++ type or object, how lookups follow the
 * base type, and how fields are read and written through FieldValue. The registry is one shared
 * instance, while each test gets its own engine. SetUp therefore registers the same types over and
 * over, which works only because registering again replaces a description in place.
 */
#include "engine/reflection/type_registry.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "reflection_test_types.h"

namespace engine {
namespace {

using namespace test_types;

class TypeRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestTypes(registry); }
  TypeRegistry& registry = TypeRegistry::Instance();
  Engine engine;
};

TEST_F(TypeRegistryTest, FindsTypesByShortAndFullNameAndByCppType) {
  const TypeInfo* sample = registry.Find("Sample");
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(registry.Find("Tests.Sample"), sample);
  EXPECT_EQ(registry.Find<Sample>(), sample);
  EXPECT_EQ(sample->fullName(), "Tests.Sample");
  EXPECT_EQ(registry.Find("Tests.Special.SpecialSample"), registry.Find("SpecialSample"));
  // The engine's own types are found as well, although RegisterTestTypes does not add them.
  EXPECT_EQ(registry.Find("engine.GameObject"), registry.Find<GameObject>());
  EXPECT_EQ(registry.Find("Nope"), nullptr);

  auto& object = engine.CreateGameObject("x");
  EXPECT_EQ(registry.FindFor(*object.AddComponent<SpecialSample>()),
            registry.Find<SpecialSample>());
  EXPECT_EQ(registry.FindFor(object), registry.Find<GameObject>());
  EXPECT_EQ(registry.FindFor(object.transform()), registry.Find<Transform>());
  // An unregistered component gives null, not the description of its base Component.
  EXPECT_EQ(registry.FindFor(*object.AddComponent<Unregistered>()), nullptr);
}

TEST_F(TypeRegistryTest, NamesTheTypeOfEveryFieldKind) {
  const TypeInfo* sample = registry.Find<Sample>();
  // The expected names are the short registered ones, and they nest for lists and references. The
  // last entry, enabled, is not registered on Sample itself, so finding it means that the search
  // went on to a base type.
  const std::pair<const char*, const char*> cases[] = {
      {"flag", "bool"},
      {"count", "int"},
      {"speed", "float"},
      {"precise", "double"},
      {"label", "string"},
      {"mode", "Mode"},
      {"offset", "Vector2"},
      {"direction", "Vector3"},
      {"weights", "Vector4"},
      {"turn", "Quaternion"},
      {"tint", "Color"},
      {"area", "Rect"},
      {"other", "Ref<GameObject>"},
      {"anchor", "Ref<Transform>"},
      {"peer", "Ref<Sample>"},
      {"numbers", "List<int>"},
      {"points", "List<Vector3>"},
      {"targets", "List<Ref<GameObject>>"},
      {"home", "Waypoint"},
      {"route", "List<Waypoint>"},
      {"onDone", "SceneEvent"},
      {"volume", "float"},
      {"callCount", "int"},
      {"enabled", "bool"},
  };
  for (const auto& [name, typeName] : cases) {
    const FieldInfo* field = sample->FindField(name);
    // Stops the test before a missing field is dereferenced, and names the field.
    ASSERT_NE(field, nullptr) << name;
    EXPECT_EQ(registry.TypeName(field->type()), typeName) << name;
  }
  EXPECT_EQ(sample->FindField("missing"), nullptr);
}

TEST_F(TypeRegistryTest, BaseFieldsAndOperationsApplyToDerivedTypes) {
  const TypeInfo* special = registry.Find<SpecialSample>();
  EXPECT_EQ(special->base(), registry.Find<Sample>());
  EXPECT_TRUE(special->IsA(*registry.Find<Component>()));
  // IsA only goes up the chain: a SpecialSample is a Sample, but not the other way round.
  EXPECT_FALSE(registry.Find<Sample>()->IsA(*special));
  EXPECT_NE(special->FindField("count"), nullptr);
  EXPECT_NE(special->FindField("enabled"), nullptr);
  EXPECT_NE(special->FindOperation("SetFlag"), nullptr);
  EXPECT_NE(special->FindOperation("Boost"), nullptr);
  EXPECT_EQ(registry.Find<Sample>()->FindOperation("Boost"), nullptr);

  // The walk shared by files, copies and tools: base fields first, each once.
  std::vector<std::string> names;
  special->ForEachField([&](const FieldInfo& f) { names.push_back(f.name()); });
  ASSERT_FALSE(names.empty());
  // enabled comes from a base above Sample, and extra is the one field SpecialSample adds, so the
  // two ends of the list show the direction of the walk.
  EXPECT_EQ(names.front(), "enabled");
  EXPECT_EQ(names.back(), "extra");
  EXPECT_EQ(std::count(names.begin(), names.end(), "count"), 1);
}

TEST_F(TypeRegistryTest, RegisteringAgainReplacesTheDescription) {
  const TypeInfo* before = registry.Find<Sample>();
  const auto fieldCount = before->ownFields().size();
  RegisterTestTypes(registry);
  // The address must not change: SpecialSample's description points to this one as its base, and
  // so may callers that kept the result of Find.
  EXPECT_EQ(registry.Find<Sample>(), before);
  // Appending instead of replacing would double the number of fields.
  EXPECT_EQ(before->ownFields().size(), fieldCount);
  EXPECT_EQ(registry.Find<SpecialSample>()->base(), before);
}

TEST_F(TypeRegistryTest, OnlyConcreteComponentTypesCanBeCreatedByName) {
  // Sample is the only one of these that can be added by name. Component serves as a base, a
  // Transform comes with each object, and GameObject and Waypoint are not components.
  EXPECT_TRUE(registry.Find<Sample>()->CanCreate());
  EXPECT_FALSE(registry.Find<Component>()->CanCreate());
  EXPECT_FALSE(registry.Find<Transform>()->CanCreate());
  EXPECT_FALSE(registry.Find<GameObject>()->CanCreate());
  EXPECT_FALSE(registry.Find<Waypoint>()->CanCreate());

  auto& object = engine.CreateGameObject("x");
  Component* added = registry.Find("SpecialSample")->AddTo(object);
  // AddTo returns a plain Component pointer, so the cast is what shows that the derived type was
  // made.
  EXPECT_NE(dynamic_cast<SpecialSample*>(added), nullptr);
  EXPECT_EQ(object.GetComponent<SpecialSample>(), added);
}

TEST_F(TypeRegistryTest, ColourFieldsAreFoundAndSetByKindName) {
  auto& object = engine.CreateGameObject("x");
  auto* sample = object.AddComponent<Sample>();
  const auto colours = registry.Find<Sample>()->FieldsOfType("Color");
  // Only Sample's own colours count; the tint inside the home and route waypoints is not listed.
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_EQ(colours[0]->name(), "tint");
  EXPECT_EQ(colours[1]->name(), "shadow");
  for (const FieldInfo* field : colours) EXPECT_TRUE(field->Set(*sample, Color::red()));
  EXPECT_EQ(sample->tint, Color::red());
  EXPECT_EQ(sample->shadow, Color::red());
  EXPECT_EQ(*colours[0]->Get(*sample).As<Color>(), Color::red());
}

TEST_F(TypeRegistryTest, FieldsReadAndWriteThroughFieldValues) {
  auto& object = engine.CreateGameObject("x");
  auto* sample = object.AddComponent<Sample>();
  const TypeInfo* type = registry.Find<Sample>();

  EXPECT_TRUE(
      type->FindField("speed")->Set(*sample, FieldValue(3)));  // whole numbers fit fractions
  EXPECT_FLOAT_EQ(sample->speed, 3.0f);
  EXPECT_TRUE(type->FindField("mode")->Set(*sample, FieldValue(2)));
  EXPECT_EQ(sample->mode, Mode::Done);
  // An enum also reads back as its number, not as a Mode.
  EXPECT_EQ(*type->FindField("mode")->Get(*sample).As<int>(), 2);

  // A property goes through its setter once with the whole value.
  EXPECT_TRUE(type->FindField("volume")->Set(*sample, FieldValue(0.25f)));
  EXPECT_FLOAT_EQ(sample->volume(), 0.25f);
  // Copying parts of the value one by one, or setting it twice, would show here as a higher count.
  EXPECT_EQ(sample->volumeSets, 1);

  // Registered structs travel as their fields in order; empty values leave a field alone.
  sample->home.label = "kept";
  // Five empty values, one for each field of Waypoint; only entry 1, the position, is then filled.
  FieldValues home(5);
  home[1] = Vector3(1, 2, 3);
  EXPECT_TRUE(type->FindField("home")->Set(*sample, FieldValue(home)));
  EXPECT_EQ(sample->home.label, "kept");
  EXPECT_EQ(sample->home.position, Vector3(1, 2, 3));

  // Two records with a single value each, against the five fields of a Waypoint.
  FieldValues route(2, FieldValue(FieldValues{FieldValue(std::string("a"))}));
  // A record with fewer values than the struct has fields does not fit.
  EXPECT_FALSE(type->FindField("route")->Set(*sample, FieldValue(route)));
  // Two complete records of empty values, of which only the second gets a label.
  route.assign(2, FieldValue(FieldValues(5)));
  (*route[1].As<FieldValues>())[0] = std::string("second");
  EXPECT_TRUE(type->FindField("route")->Set(*sample, FieldValue(route)));
  // The list was empty before, so setting it has to create the elements as well.
  ASSERT_EQ(sample->route.size(), 2u);
  EXPECT_EQ(sample->route[1].label, "second");
  // An empty value leaves the field alone, so a newly made element keeps the white it starts with.
  EXPECT_EQ(sample->route[0].tint, Color::white());

  // Values of another type are refused and change nothing.
  sample->count = 7;
  EXPECT_FALSE(type->FindField("count")->Set(*sample, FieldValue(std::string("eight"))));
  // A whole number fits a float field, but not the reverse: 1.5 would lose its fraction.
  EXPECT_FALSE(type->FindField("count")->Set(*sample, FieldValue(1.5f)));
  EXPECT_EQ(sample->count, 7);
  // A reference only takes objects of its type.
  EXPECT_FALSE(type->FindField("peer")->Set(*sample, FieldValue(Ref<Object>(&object))));
  // Both values are declared as Ref<Object>, so the object inside decides: a GameObject is no
  // Sample and is refused above, while a Transform fits anchor.
  EXPECT_TRUE(
      type->FindField("anchor")->Set(*sample, FieldValue(Ref<Object>(&object.transform()))));
  EXPECT_EQ(sample->anchor.get(), &object.transform());
}

}  // namespace
}  // namespace engine
