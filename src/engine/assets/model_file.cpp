/*
 * Turns an imported model into JSON text, and such text back into a ModelAsset. The text holds
 * names for meshes and materials, not their data, so reading it resolves those names through the
 * caller's loaders. Reading goes meshes, then nodes, then animations, because nodes refer to
 * meshes by index and channels refer to nodes by index, and the indices are checked against the
 * lists built so far. The first problem ends the read with a failure, and the partly filled model
 * is dropped.
 */
#include "engine/assets/model_file.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using ojson = nlohmann::ordered_json;
using Path = platform::ImportedChannel::Path;

// Writing indexes this table with the numeric value of ImportedChannel::Path, and reading casts
// the found index back. The order must match the enum, and the search loop in ReadModelFile counts
// on three entries.
constexpr const char* kPaths[] = {"translation", "rotation", "scale"};

// An absent key is a success that leaves `into` as it was, so a node without "scale" keeps the
// default of ImportedNode. False means the key is there but its value does not convert. The
// conversion reports that by throwing, which is caught here so that callers can return a Result.
template <class T>
bool Read(const ojson& json, const char* key, T& into) {
  if (!json.contains(key)) return true;
  try {
    into = json.at(key).get<T>();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

}  // namespace

std::string WriteModelFile(const platform::ImportedModel& model,
                           const std::vector<std::string>& meshNames,
                           const std::vector<std::string>& materialNames) {
  // The three lists exist from the start, so a model without meshes still writes an empty array.
  // ReadModelFile refuses text where "nodes" or "meshes" is absent.
  ojson json = {
      {"nodes", ojson::array()}, {"meshes", ojson::array()}, {"animations", ojson::array()}};
  // The order is kept because "parent" and a channel's "node" are positions in this list.
  for (const auto& node : model.nodes)
    json["nodes"].push_back({{"name", node.name},
                             {"parent", node.parent},
                             {"translation", node.translation},
                             {"rotation", node.rotation},
                             {"scale", node.scale},
                             {"meshes", node.meshes}});
  // `meshNames` sets the number of entries, and `materialNames` may be shorter. With meshes "a",
  // "b" and the single material "m", "a" gets "m" and "b" gets null.
  for (std::size_t i = 0; i < meshNames.size(); ++i)
    json["meshes"].push_back({{"mesh", meshNames[i]},
                              {"material", i < materialNames.size() && !materialNames[i].empty()
                                               ? ojson(materialNames[i])
                                               : ojson(nullptr)}});
  for (const auto& animation : model.animations) {
    ojson channels = ojson::array();
    for (const auto& channel : animation.channels)
      channels.push_back({{"node", channel.node},
                          {"path", kPaths[static_cast<int>(channel.path)]},
                          {"step", channel.step},
                          {"times", channel.times},
                          {"values", channel.values}});
    json["animations"].push_back({{"name", animation.name}, {"channels", std::move(channels)}});
  }
  return json.dump();
}

platform::Result<std::shared_ptr<ModelAsset>> ReadModelFile(std::string name, std::string_view text,
                                                            const ModelFileLoaders& load) {
  using R = platform::Result<std::shared_ptr<ModelAsset>>;
  // With exceptions turned off, a syntax error gives a discarded value, which the next test
  // catches.
  const ojson json = ojson::parse(text, nullptr, false);
  // value() throws on anything but an object, so is_object() has to come first. A missing key
  // yields null here and fails is_array() just as a wrong type does.
  if (json.is_discarded() || !json.is_object() || !json.value("nodes", ojson()).is_array() ||
      !json.value("meshes", ojson()).is_array())
    return R::Failure("the model file is no JSON object with nodes and meshes");
  auto model = std::make_shared<ModelAsset>();
  model->name = std::move(name);
  for (const ojson& entry : json["meshes"]) {
    if (!entry.is_object() || !entry.value("mesh", ojson()).is_string())
      return R::Failure("a mesh of the model names no mesh object");
    auto mesh = load.mesh(entry["mesh"].get<std::string>());
    if (!mesh) return R::Failure(mesh.Error());
    model->meshes.push_back(std::move(mesh).Value());
    std::shared_ptr<Material> material;
    // A null, absent or non-string material leaves the pointer null, which means the mesh has
    // none. A named material that fails to load fails the whole model.
    if (const ojson named = entry.value("material", ojson()); named.is_string()) {
      auto loaded = load.material(named.get<std::string>());
      if (!loaded) return R::Failure(loaded.Error());
      material = std::move(loaded).Value();
    }
    // Pushed even when null, so that materials[i] goes on belonging to meshes[i].
    model->materials.push_back(std::move(material));
  }
  const int meshes = static_cast<int>(model->meshes.size());
  for (const ojson& entry : json["nodes"]) {
    platform::ImportedNode node;
    if (!entry.is_object() || !Read(entry, "name", node.name) ||
        !Read(entry, "parent", node.parent) || !Read(entry, "translation", node.translation) ||
        !Read(entry, "rotation", node.rotation) || !Read(entry, "scale", node.scale) ||
        !Read(entry, "meshes", node.meshes))
      return R::Failure("node " + std::to_string(model->nodes.size()) + " does not read");
    // Parents come first, so a node's parent is one already read.
    if (node.parent < -1 || node.parent >= static_cast<int>(model->nodes.size()))
      return R::Failure(node.name + " names no earlier parent " + std::to_string(node.parent));
    // These indices select from model->meshes, which is complete by now; with two meshes only 0
    // and 1 pass.
    for (int mesh : node.meshes)
      if (mesh < 0 || mesh >= meshes)
        return R::Failure(node.name + " names no mesh " + std::to_string(mesh));
    // Appended after the checks, so during them the list's size was this node's own index. The
    // third node, index 2, may name parent -1 (none), 0 or 1.
    model->nodes.push_back(std::move(node));
  }
  // Unlike the other two lists, "animations" may be absent and then counts as empty.
  for (const ojson& entry : json.value("animations", ojson::array())) {
    platform::ImportedAnimation animation;
    if (!entry.is_object() || !Read(entry, "name", animation.name))
      return R::Failure("an animation does not read");
    for (const ojson& c : entry.value("channels", ojson::array())) {
      platform::ImportedChannel channel;
      // Stays empty when the key is absent, which matches no entry of kPaths, so a channel has to
      // name its path.
      std::string path;
      if (!c.is_object() || !Read(c, "node", channel.node) || !Read(c, "path", path) ||
          !Read(c, "step", channel.step) || !Read(c, "times", channel.times) ||
          !Read(c, "values", channel.values))
        return R::Failure(animation.name + ": a channel does not read");
      // Ends at the matching index, or at 3 when nothing matches; "rotation" stops at 1.
      int p = 0;
      while (p < 3 && path != kPaths[p]) ++p;
      if (p == 3) return R::Failure(animation.name + ": unknown path '" + path + "'");
      channel.path = static_cast<Path>(p);
      // Key i is times[i] with values[i], so both lists need the same length, and at least one
      // key. Three times with two values are refused.
      if (channel.node < 0 || channel.node >= static_cast<int>(model->nodes.size()) ||
          channel.times.empty() || channel.times.size() != channel.values.size())
        return R::Failure(animation.name + ": a channel names no node or has unpaired keys");
      animation.channels.push_back(std::move(channel));
    }
    model->animations.push_back(std::move(animation));
  }
  return R::Success(std::move(model));
}

}  // namespace engine
