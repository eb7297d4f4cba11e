#include "engine/scene_file/scene_file_reader.h"

#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "engine/assets/shipped_assets.h"
#include "engine/core/lifecycle.h"
#include "engine/engine.h"
#include "engine/scene_file/field_json.h"
#include "engine/scene_file/json_document.h"

namespace engine {
namespace {

bool IsStructureKey(std::string_view key) {
  return key == "transform" || key == "components" || key == "children";
}

// Reads a file in two passes: first every object and component (so that references may point
// forwards), then every field. Objects are made held and are destroyed again after an error.
class SceneFileReader {
 public:
  SceneFileReader(Engine& engine, Scene& scene, std::string_view fileName,
                  AssetSource* bundleAssets = nullptr)
      : engine_(engine),
        bundleAssets_(bundleAssets),
        scene_(scene),
        fileName_(fileName),
        registry_(TypeRegistry::Instance()),
        objectType_(*registry_.Find<GameObject>()),
        transformType_(*registry_.Find<Transform>()) {}

  void BuildObject(JsonValue node, GameObject* parent, const std::string& parentPath,
                   const std::string& location) {
    if (!node.isObject())
      return Error(location, std::string("expects an object, not ") + node.typeName());
    std::string name = "GameObject";
    if (auto n = node.Find("name"); n && n->isString()) name = n->string();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;

    GameObject& object = engine_.scenes().Create(std::move(name), &scene_, true);
    if (parent)
      object.transform().SetParent(&parent->transform(), false);
    else
      roots_.push_back(&object);
    byPath_.emplace(path, &object);
    const std::size_t index = built_.size();
    built_.push_back({node, &object, path, {}});

    for (JsonValue member : node) {
      if (member.key() == "components") {
        if (!member.isArray()) return Error(path, "'components' expects a list");
        for (JsonValue entry : member) AddComponent(entry, object, path, index);
      } else if (member.key() == "children") {
        if (!member.isArray()) return Error(path, "'children' expects a list");
        std::size_t i = 0;
        for (JsonValue child : member)
          BuildObject(child, &object, path, path + "/children[" + std::to_string(i++) + "]");
      }
    }
  }

  // The second pass, then the outcome: the roots are let into a running scene, or destroyed
  // after an error.
  std::string Finish() {
    if (errors_.empty())
      for (const auto& built : built_) SetFields(built);
    if (errors_.empty()) return {};
    for (GameObject* root : roots_) engine_.DestroyImmediate(root);
    roots_.clear();
    std::string text;
    for (const auto& e : errors_) text += (text.empty() ? "" : "\n") + e;
    return text;
  }

  void Error(const std::string& path, const std::string& message) {
    errors_.push_back(fileName_ + ": " + (path.empty() ? "" : path + ": ") + message);
  }

  const std::vector<GameObject*>& roots() const { return roots_; }

 private:
  struct BuiltComponent {
    std::optional<JsonValue> fields;
    Component* component;
    const TypeInfo* type;
  };
  struct BuiltObject {
    JsonValue node;
    GameObject* object;
    std::string path;
    std::vector<BuiltComponent> components;
  };

  void AddComponent(JsonValue entry, GameObject& object, const std::string& path,
                    std::size_t index) {
    if (!entry.isObject())
      return Error(path, std::string("a component expects an object, not ") + entry.typeName());
    auto typeName = entry.Find("type");
    if (!typeName || !typeName->isString()) return Error(path, "a component needs a text 'type'");
    const std::string name = typeName->string();
    const TypeInfo* type = registry_.Find(name);
    if (!type) return Error(path, "unknown component type '" + name + "'");
    Component* component = type->AddTo(object);
    if (!component) return Error(path, "'" + name + "' cannot be added as a component");
    for (JsonValue member : entry)
      if (member.key() != "type" && member.key() != "fields")
        return Error(path,
                     "unknown key '" + std::string(member.key()) + "' in component '" + name + "'");
    auto fields = entry.Find("fields");
    if (fields && !fields->isObject())
      return Error(path, "'fields' of component '" + name + "' expects an object");
    built_[index].components.push_back({fields, component, type});
  }

  void SetFields(const BuiltObject& built) {
    for (JsonValue member : built.node) {
      if (!IsStructureKey(member.key())) {
        SetField(built.path, *built.object, objectType_, member);
      } else if (member.key() == "transform") {
        if (!member.isObject()) return Error(built.path, "'transform' expects an object");
        for (JsonValue field : member)
          SetField(built.path, built.object->transform(), transformType_, field);
      }
    }
    for (const auto& [fields, component, type] : built.components)
      if (fields)
        for (JsonValue field : *fields) SetField(built.path, *component, *type, field);
  }

  void SetField(const std::string& path, Object& target, const TypeInfo& type, JsonValue member) {
    const FieldInfo* field = type.FindField(member.key());
    if (!field)
      return Error(path,
                   "'" + type.shortName() + "' has no field '" + std::string(member.key()) + "'");
    FieldValue read;
    if (auto failure = ReadFieldJson(registry_, field->type(), member, resolve_, resolveAsset_, read))
      return Error(path, type.shortName() + "." + field->name() + failure->location + ": " +
                             failure->message);
    if (!field->Set(target, read))
      Error(path, type.shortName() + "." + field->name() + ": the value does not fit the field");
  }

  std::optional<std::string> Resolve(const ReferenceText& text, const FieldType& type,
                                     Ref<Object>& out) const {
    auto found = byPath_.find(text.path);
    if (found == byPath_.end()) return "no object at '" + text.path + "'";
    GameObject& object = *found->second;
    Object* target = nullptr;
    std::string named = "'" + text.path + "'";
    if (text.component.empty()) {
      target = type.findOn(object);
      if (!target) return named + " has no " + TargetName(type);
    } else {
      const TypeInfo* wanted = registry_.Find(text.component);
      if (!wanted)
        return "unknown component type '" + text.component + "' in the reference to " + named;
      for (const auto& component : object.components()) {
        const TypeInfo* has = registry_.FindFor(*component);
        if (has && has->IsA(*wanted)) {
          target = component.get();
          break;
        }
      }
      named = "'" + text.path + ":" + text.component + "'";
      if (!target) return named + " does not exist";
    }
    if (!type.accepts(*target)) return named + " is not a " + TargetName(type);
    out = Ref<Object>(target);
    return std::nullopt;
  }

  std::optional<std::string> ResolveAsset(const AssetOrigin& reference, const FieldType& type,
                                          std::shared_ptr<Object>& out) const {
    const bool inBundle = reference.place == AssetOrigin::Place::Bundle;
    const std::string named = std::string(inBundle ? "bundle object '" : "asset '") + reference.name + "'";
    const auto kind = AssetKindOf(type.type);
    if (!kind) return "the field's type " + TypeRegistry::CppName(type.type) + " is no asset type";
    if (inBundle && !bundleAssets_)
      return named + ": only a template loaded out of a bundle names objects of its bundle";
    AssetSource& source = inBundle ? *bundleAssets_ : engine_.system<ShippedAssets>();
    auto loaded = source.LoadAsset(reference.name, *kind);
    if (!loaded) return named + " of " + source.placeName() + ": " + loaded.Error();
    out = std::move(loaded).Value();
    return std::nullopt;
  }

  std::string TargetName(const FieldType& type) const {
    const TypeInfo* info = registry_.Find(type.type);
    return info ? info->shortName() : TypeRegistry::CppName(type.type);
  }

  Engine& engine_;
  AssetSource* bundleAssets_;
  Scene& scene_;
  std::string fileName_;
  const TypeRegistry& registry_;
  const TypeInfo& objectType_;
  const TypeInfo& transformType_;
  ReferenceResolver resolve_ = [this](const ReferenceText& text, const FieldType& type,
                                      Ref<Object>& out) { return Resolve(text, type, out); };
  AssetResolver resolveAsset_ = [this](const AssetOrigin& reference, const FieldType& type,
                                       std::shared_ptr<Object>& out) {
    return ResolveAsset(reference, type, out);
  };
  std::vector<BuiltObject> built_;
  std::vector<GameObject*> roots_;
  std::vector<std::string> errors_;
  std::unordered_map<std::string, GameObject*> byPath_;
};

std::optional<JsonDocument> Parse(std::string_view text, std::string_view fileName,
                                  std::string& error) {
  auto parsed = JsonDocument::Parse(text);
  if (!parsed) {
    error = std::string(fileName) + ": malformed JSON: " + parsed.Error();
    return std::nullopt;
  }
  return std::move(parsed).Value();
}

}  // namespace

std::string BuildSceneFromJson(Engine& engine, Scene& scene, std::string_view text,
                               std::string_view fileName) {
  std::string error;
  auto document = Parse(text, fileName, error);
  if (!document) return error;
  SceneFileReader reader(engine, scene, fileName);
  const JsonValue top = document->root();
  const auto objects = top.Find("objects");
  if (!objects || !objects->isArray()) {
    reader.Error("", "expects an object with a list 'objects'");
  } else {
    for (JsonValue member : top)
      if (member.key() != "objects")
        reader.Error("", "unknown key '" + std::string(member.key()) + "' at the top of the file");
    std::size_t i = 0;
    for (JsonValue object : *objects)
      reader.BuildObject(object, nullptr, "", "objects[" + std::to_string(i++) + "]");
  }
  error = reader.Finish();
  if (error.empty() && scene.isLoaded())
    for (GameObject* root : reader.roots()) Lifecycle::Release(*root);
  return error;
}

std::string BuildSceneFromFile(Engine& engine, Scene& scene, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return file.string() + ": cannot be read";
  std::ostringstream text;
  text << in.rdbuf();
  return BuildSceneFromJson(engine, scene, text.str(), file.string());
}

SceneBuilder SceneFileBuilder(std::filesystem::path file) {
  return [file = std::move(file)](Engine& engine, Scene& scene) {
    return BuildSceneFromFile(engine, scene, file);
  };
}

platform::Result<std::unique_ptr<ObjectTemplate>> LoadTemplateFromJson(
    Engine& engine, std::string_view text, std::string_view sourceName, AssetSource* bundleAssets) {
  using Outcome = platform::Result<std::unique_ptr<ObjectTemplate>>;
  std::string error;
  auto document = Parse(text, sourceName, error);
  if (!document) return Outcome::Failure(error);
  SceneFileReader reader(engine, engine.scenes().GetActiveScene(), sourceName, bundleAssets);
  reader.BuildObject(document->root(), nullptr, "", "");
  error = reader.Finish();
  if (!error.empty()) return Outcome::Failure(error);
  GameObject& root = *reader.roots().front();
  return Outcome::Success(std::make_unique<ObjectTemplate>(engine.scenes().Detach(root)));
}

}  // namespace engine
