#pragma once

#include <bit>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/codec/base64.h"

namespace testing_support {

// One glTF triangle, written as glTF writes it (right-handed, counter-clockwise front face
// towards +z): positions (0, 0, 0.5), (1, 0, 0.5), (0, 1, 0.5), normals +z, texture coordinates
// (0, 0), (1, 0), (0, 1) counted from the top of the picture, 16-bit indices 0 1 2, one
// material of colour (0.25, 0.5, 0.75, 1). The buffer is embedded as a data URI unless a file
// name is given; the JSON may be changed before it is used, to damage it.
struct TriangleGltf {
  nlohmann::json json;
  std::vector<std::uint8_t> buffer;

  explicit TriangleGltf(const std::string& bufferFile = {}) {
    auto put = [&](float value) {
      const auto bits = std::bit_cast<std::uint32_t>(value);
      for (int i = 0; i < 4; ++i) buffer.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    };
    for (float v : {0.f, 0.f, 0.5f, 1.f, 0.f, 0.5f, 0.f, 1.f, 0.5f}) put(v);  // 0: positions
    for (int i = 0; i < 3; ++i) put(0.f), put(0.f), put(1.f);                 // 36: normals
    for (float v : {0.f, 0.f, 1.f, 0.f, 0.f, 1.f}) put(v);                    // 72: uvs
    for (std::uint8_t b : {0, 0, 1, 0, 2, 0, 0, 0}) buffer.push_back(b);      // 96: indices
    const std::string uri = bufferFile.empty() ? DataUri() : bufferFile;
    auto view = [](int offset, int length) {
      return nlohmann::json{{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}};
    };
    json = {
        {"asset", {{"version", "2.0"}}},
        {"meshes",
         {{{"name", "Triangle"},
           {"primitives",
            {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"TEXCOORD_0", 2}}},
              {"indices", 3},
              {"material", 0}}}}}}},
        {"materials",
         {{{"name", "Paint"},
           {"pbrMetallicRoughness", {{"baseColorFactor", {0.25, 0.5, 0.75, 1.0}}}}}}},
        {"buffers", {{{"uri", uri}, {"byteLength", buffer.size()}}}},
        {"bufferViews", {view(0, 36), view(36, 36), view(72, 24), view(96, 6)}},
        {"accessors",
         {{{"bufferView", 0},
           {"componentType", 5126},
           {"count", 3},
           {"type", "VEC3"},
           {"min", {0, 0, 0.5}},
           {"max", {1, 1, 0.5}}},
          {{"bufferView", 1}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
          {{"bufferView", 2}, {"componentType", 5126}, {"count", 3}, {"type", "VEC2"}},
          {{"bufferView", 3}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}},
    };
  }

  // After a change of the embedded buffer.
  void EmbedBuffer() { json["buffers"][0]["uri"] = DataUri(); }
  std::string DataUri() const {
    return "data:application/octet-stream;base64," + platform::EncodeBase64(buffer);
  }

  std::vector<std::uint8_t> Bytes() const {
    const std::string text = json.dump();
    return {text.begin(), text.end()};
  }
};

}  // namespace testing_support
