/*
 * Turns the JSON text of a scene or a template into live objects, or into an error text after
 * destroying what was built. The entry functions at the end parse the text, pass each root to a
 * SceneFileReader through BuildRoot and then call Finish, which has to come last because it sets
 * the fields and decides the outcome. The reader keeps views into the parsed document between the
 * two steps, so the document must outlive it. On success a scene's roots are released if the scene
 * is already loaded, while a template's root is detached and handed to the template.
 */
#include "engine/scene_file/scene_file_reader.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/assets/shipped_assets.h"
#include "engine/core/lifecycle.h"
#include "engine/engine.h"
#include "engine/scene_file/field_json.h"
#include "engine/scene_file/json_document.h"

namespace engine {
namespace {

// Every other key of an object counts as a field of the object itself, so `name` and misspelled
// keys alike go to SetField, which reports the unknown ones.
bool IsStructureKey(std::string_view key) {
  return key == "transform" || key == "components" || key == "children";
}

// Reads a file in two passes: first every object and component (so that references may point
// forwards), then every field. Objects are made held and are destroyed again after an error.
//
// Files come from outside (servers, bundles, authors): the tree is walked without recursion and
// no deeper than kMaxDepth, and object paths are kept as a tree of names, each name stored once,
// so that the cost stays linear in the size of the file. Paths are spelled out only for errors,
// of which at most kMaxErrors are kept.
class SceneFileReader {
 public:
  static constexpr std::size_t kMaxDepth = 128;
  static constexpr std::size_t kMaxErrors = 100;

  // GameObject and Transform must be registered before a reader is made, because both lookups are
  // dereferenced at once. They also use registry_, which therefore has to stay declared ahead of
  // the two type members.
  SceneFileReader(Engine& engine, Scene& scene, std::string_view fileName,
                  AssetSource* bundleAssets = nullptr)
      : engine_(engine),
        bundleAssets_(bundleAssets),
        scene_(scene),
        fileName_(fileName),
        registry_(TypeRegistry::Instance()),
        objectType_(*registry_.Find<GameObject>()),
        transformType_(*registry_.Find<Transform>()) {}

  // Builds a root object and everything under it; `location` names it in errors.
  void BuildRoot(JsonValue node, const std::string& location) {
    std::vector<Frame> stack;
    if (auto frame = StartObject(node, nullptr, kNoPath, [&] { return location; })) {
      stack.push_back(std::move(*frame));
    }
    while (!stack.empty()) {
      Frame& frame = stack.back();
      // Pending children go before the remaining members, so a whole subtree is built before its
      // parent reads on. With "children" written ahead of "components", the children exist before
      // the parent's components are added.
      if (frame.child != frame.childrenEnd) {
        const JsonValue child = *frame.child++;
        const std::size_t i = frame.childIndex++;
        const std::uint32_t parentPath = frame.path;
        GameObject* parent = frame.object;
        // The root is level 1 and the stack holds one frame per level, so an object on level 128
        // is still built and the first child found under it is the error.
        if (stack.size() >= kMaxDepth) {
          Error(parentPath, "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
          // Ending both ranges makes the next round pop this frame, which gives one error for the
          // object instead of one for each of its children.
          frame.child = frame.childrenEnd;
          frame.member = frame.membersEnd;
          continue;
        }
        auto next = StartObject(child, parent, parentPath, [&] {
          return PathText(parentPath) + "/children[" + std::to_string(i) + "]";
        });
        // Growing the stack may move its frames, so `frame` must not be used after this; the loop
        // fetches it again.
        if (next) stack.push_back(std::move(*next));
        continue;
      }
      if (frame.member == frame.membersEnd) {
        stack.pop_back();
        continue;
      }
      const JsonValue member = *frame.member++;
      if (member.key() == "components") {
        if (!member.isArray()) {
          Error(frame.path, "'components' expects a list");
          frame.member = frame.membersEnd;
          continue;
        }
        for (JsonValue entry : member) AddComponent(entry, *frame.object, frame.path, frame.index);
      } else if (member.key() == "children") {
        if (!member.isArray()) {
          Error(frame.path, "'children' expects a list");
          frame.member = frame.membersEnd;
          continue;
        }
        frame.child = member.begin();
        frame.childrenEnd = member.end();
      }
    }
  }

  // The second pass, then the outcome: the roots are let into a running scene, or destroyed
  // after an error.
  std::string Finish() {
    // Fields are set only when the first pass had no errors. Otherwise references to objects that
    // could not be built would add follow-on errors.
    if (errors_.empty())
      for (const auto& built : built_) SetFields(built);
    if (errors_.empty()) return {};
    for (GameObject* root : roots_) engine_.DestroyImmediate(root);
    // The pointers are dead now, so roots() must not hand them out.
    roots_.clear();
    std::string text;
    for (const auto& e : errors_) text += (text.empty() ? "" : "\n") + e;
    // With 130 errors the text has 100 lines of messages and a last one that counts the other 30.
    if (moreErrors_ > 0)
      text += "\n" + fileName_ + ": " + std::to_string(moreErrors_) + " more errors";
    return text;
  }

  // An error at the top of the file, or at an object given by its place in the path tree.
  void Error(const std::string& location, const std::string& message) {
    if (errors_.size() < kMaxErrors) {
      errors_.push_back(fileName_ + ": " + (location.empty() ? "" : location + ": ") + message);
    } else {
      ++moreErrors_;
    }
  }
  void Error(std::uint32_t path, const std::string& message) {
    // Once the list is full the message is only counted, so the path is not spelled out for it.
    Error(errors_.size() < kMaxErrors ? PathText(path) : std::string(), message);
  }

  const std::vector<GameObject*>& roots() const { return roots_; }

 private:
  struct BuiltComponent {
    // Empty when the entry has no "fields"; the component then keeps the values it was created
    // with.
    std::optional<JsonValue> fields;
    Component* component;
    const TypeInfo* type;
  };
  struct BuiltObject {
    // A view into the parsed document, read again by SetFields in the second pass.
    JsonValue node;
    GameObject* object;
    std::uint32_t path;
    std::vector<BuiltComponent> components;
  };
  // One object path: its last name under the path before it. `object` is the first object
  // built with this path, the one references to the path name.
  struct PathNode {
    std::uint32_t parent;
    std::string name;
    GameObject* object = nullptr;
  };
  static constexpr std::uint32_t kNoPath = UINT32_MAX;
  // An object whose members are being read, and how far.
  struct Frame {
    GameObject* object;
    std::uint32_t path;
    // Position in built_, not a pointer, because building the children appends to built_ and may
    // move its elements.
    std::size_t index;
    JsonValue::Iterator member, membersEnd, child, childrenEnd;
    std::size_t childIndex = 0;
  };

  // Creates the object of `node` under `parent`; nothing when `node` is no object.
  template <class Location>
  std::optional<Frame> StartObject(JsonValue node, GameObject* parent, std::uint32_t parentPath,
                                   const Location& location) {
    if (!node.isObject()) {
      Error(location(), std::string("expects an object, not ") + node.typeName());
      return std::nullopt;
    }
    std::string name = "GameObject";
    // A name that is not text is passed over here. The second pass reads `name` again as an
    // ordinary field, and a value that does not fit is reported there.
    if (auto n = node.Find("name"); n && n->isString()) name = n->string();
    // Has to come before Create, which is given the name by move.
    const std::uint32_t path = PathUnder(parentPath, name);

    GameObject& object = engine_.scenes().Create(std::move(name), &scene_, true);
    if (parent)
      object.transform().SetParent(&parent->transform(), false);
    else
      roots_.push_back(&object);
    // Siblings with the same name share one path, and the first one built keeps it. If two objects
    // are called "Panel/Button" and only the second has a child "Icon", "Panel/Button/Icon" still
    // finds that child.
    if (!paths_[path].object) paths_[path].object = &object;
    const std::size_t index = built_.size();
    built_.push_back({node, &object, path, {}});
    // The child range starts out empty and is filled when the "children" member is reached.
    return Frame{&object, path, index, node.begin(), node.end(), node.end(), node.end()};
  }

  // The path of `name` under `parent`, made once. A root's path is its name.
  std::uint32_t PathUnder(std::uint32_t parent, const std::string& name) {
    // Under a root named "", a child "A" has the path "A" and not "/A". It therefore shares that
    // path with a root called "A".
    if (parent != kNoPath && paths_[parent].name.empty() && paths_[parent].parent == kNoPath)
      parent = kNoPath;  // an unnamed root adds nothing in front of its children's names
    auto found = pathIndex_.find({parent, name});
    if (found != pathIndex_.end()) return found->second;
    const auto path = static_cast<std::uint32_t>(paths_.size());
    paths_.push_back({parent, name});
    // The key must view the copy stored in paths_, because `name` belongs to the caller and is
    // moved away soon after.
    pathIndex_.emplace(std::pair<std::uint32_t, std::string_view>(parent, paths_.back().name),
                       path);
    return path;
  }

  // Climbs from the last name to the root, then joins the names in reverse order.
  std::string PathText(std::uint32_t path) const {
    std::vector<std::string_view> names;
    for (std::uint32_t at = path; at != kNoPath; at = paths_[at].parent)
      names.push_back(paths_[at].name);
    std::string text;
    for (auto name = names.rbegin(); name != names.rend(); ++name)
      text += (name == names.rbegin() ? "" : "/") + std::string(*name);
    return text;
  }

  // Looks up one name per step, each under the path found before it: "Canvas/Panel/Button" takes
  // three lookups. Only objects built by this reader are in the index, so a reference cannot reach
  // anything else in the scene.
  GameObject* ObjectAt(std::string_view text) const {
    std::uint32_t at = kNoPath;
    for (std::size_t begin = 0;;) {
      // Without a further slash, find gives npos and min turns it into the end of the text, which
      // marks the last name.
      const std::size_t slash = std::min(text.find('/', begin), text.size());
      auto found = pathIndex_.find({at, text.substr(begin, slash - begin)});
      if (found == pathIndex_.end()) return nullptr;
      at = found->second;
      if (slash == text.size()) return paths_[at].object;
      begin = slash + 1;
    }
  }

  void AddComponent(JsonValue entry, GameObject& object, std::uint32_t path, std::size_t index) {
    if (!entry.isObject())
      return Error(path, std::string("a component expects an object, not ") + entry.typeName());
    auto typeName = entry.Find("type");
    if (!typeName || !typeName->isString()) return Error(path, "a component needs a text 'type'");
    const std::string name = typeName->string();
    const TypeInfo* type = registry_.Find(name);
    if (!type) return Error(path, "unknown component type '" + name + "'");
    // Added in the first pass, so that a reference such as "A/B:Button" can find a component of an
    // object further down the file.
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

  // The object's own fields and its transform are set in the order of the file; component fields
  // follow, in the order the components were added.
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

  // A failure ends only this field. The callers go on with the next one, so a single load can
  // report several bad fields.
  void SetField(std::uint32_t path, Object& target, const TypeInfo& type, JsonValue member) {
    const FieldInfo* field = type.FindField(member.key());
    if (!field)
      return Error(path,
                   "'" + type.shortName() + "' has no field '" + std::string(member.key()) + "'");
    if (!field->writable())
      return Error(path, type.shortName() + "." + field->name() + " is read-only");
    FieldValue read;
    // The location continues the field name: a failure at "[2].name" in a field `items` is
    // reported as "items[2].name".
    if (auto failure =
            ReadFieldJson(registry_, field->type(), member, resolve_, resolveAsset_, read))
      return Error(path, type.shortName() + "." + field->name() + failure->location + ": " +
                             failure->message);
    if (!field->Set(target, read))
      Error(path, type.shortName() + "." + field->name() + ": the value does not fit the field");
  }

  std::optional<std::string> Resolve(const ReferenceText& text, const FieldType& type,
                                     Ref<Object>& out) const {
    GameObject* found = ObjectAt(text.path);
    if (!found) return "no object at '" + text.path + "'";
    GameObject& object = *found;
    Object* target = nullptr;
    std::string named = "'" + text.path + "'";
    if (text.component.empty()) {
      // With a path alone, the field's type decides what is picked from the object.
      target = type.findOn(object);
      if (!target) return named + " has no " + TargetName(type);
    } else {
      const TypeInfo* wanted = registry_.Find(text.component);
      if (!wanted)
        return "unknown component type '" + text.component + "' in the reference to " + named;
      for (const auto& component : object.components()) {
        const TypeInfo* has = registry_.FindFor(*component);
        // The first component that is of the wanted type or derives from it is taken; components
        // of unregistered types are skipped.
        if (has && has->IsA(*wanted)) {
          target = component.get();
          break;
        }
      }
      named = "'" + text.path + ":" + text.component + "'";
      if (!target) return named + " does not exist";
    }
    // The component named in the file need not suit the field, so the field's own type is checked
    // last.
    if (!type.accepts(*target)) return named + " is not a " + TargetName(type);
    out = Ref<Object>(target);
    return std::nullopt;
  }

  std::optional<std::string> ResolveAsset(const AssetOrigin& reference, const FieldType& type,
                                          std::shared_ptr<Object>& out) const {
    const bool inBundle = reference.place == AssetOrigin::Place::Bundle;
    const std::string named =
        std::string(inBundle ? "bundle object '" : "asset '") + reference.name + "'";
    // The kind to load comes from the field's type, not from the file.
    const auto kind = AssetKindOf(type.type);
    if (!kind) return "the field's type " + TypeRegistry::CppName(type.type) + " is no asset type";
    // Scenes are read without a bundle source, so a {"bundle": NAME} reference in a scene file
    // ends in this error.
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
  // Both resolvers capture `this`, so a reader must not be copied or moved.
  ReferenceResolver resolve_ = [this](const ReferenceText& text, const FieldType& type,
                                      Ref<Object>& out) { return Resolve(text, type, out); };
  AssetResolver resolveAsset_ = [this](const AssetOrigin& reference, const FieldType& type,
                                       std::shared_ptr<Object>& out) {
    return ResolveAsset(reference, type, out);
  };
  std::vector<BuiltObject> built_;
  std::vector<GameObject*> roots_;
  std::vector<std::string> errors_;
  std::size_t moreErrors_ = 0;
  std::deque<PathNode> paths_;  // a deque, so that the names the index views stay in place
  std::map<std::pair<std::uint32_t, std::string_view>, std::uint32_t> pathIndex_;
};

// Leaves `error` alone on success; on failure it holds the file name and the parser's message.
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
    // Unknown keys do not stop the build, so their errors come out together with those of the
    // objects. Finish then destroys what was built.
    for (JsonValue member : top)
      if (member.key() != "objects")
        reader.Error("", "unknown key '" + std::string(member.key()) + "' at the top of the file");
    std::size_t i = 0;
    for (JsonValue object : *objects)
      reader.BuildRoot(object, "objects[" + std::to_string(i++) + "]");
  }
  error = reader.Finish();
  // Released only now, when every field and reference is set. In a scene that is not loaded yet
  // the objects stay held.
  if (error.empty() && scene.isLoaded())
    for (GameObject* root : reader.roots()) Lifecycle::Release(*root);
  return error;
}

std::string BuildSceneFromFile(Engine& engine, Scene& scene, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return file.string() + ": cannot be read";
  std::ostringstream text;
  // An empty file leaves the text empty, which Parse then reports as malformed JSON.
  text << in.rdbuf();
  return BuildSceneFromJson(engine, scene, text.str(), file.string());
}

SceneBuilder SceneFileBuilder(std::filesystem::path file) {
  // The file is opened each time the builder runs, so a missing file shows up when the scene is
  // loaded and not when the builder is made.
  return [file = std::move(file)](Engine& engine, Scene& scene) {
    return BuildSceneFromFile(engine, scene, file);
  };
}

platform::Result<std::unique_ptr<ObjectTemplate>> LoadTemplateFromJson(Engine& engine,
                                                                       std::string_view text,
                                                                       std::string_view sourceName,
                                                                       AssetSource* bundleAssets) {
  using Outcome = platform::Result<std::unique_ptr<ObjectTemplate>>;
  std::string error;
  auto document = Parse(text, sourceName, error);
  if (!document) return Outcome::Failure(error);
  // The active scene only houses the objects during the build; they are held and never released
  // here.
  SceneFileReader reader(engine, engine.scenes().GetActiveScene(), sourceName, bundleAssets);
  reader.BuildRoot(document->root(), "");
  error = reader.Finish();
  if (!error.empty()) return Outcome::Failure(error);
  // Without errors there is exactly one root, since a top value that is not an object has already
  // failed. Detach takes it out of the scene and gives its ownership to the template.
  GameObject& root = *reader.roots().front();
  return Outcome::Success(std::make_unique<ObjectTemplate>(engine.scenes().Detach(root)));
}

}  // namespace engine
