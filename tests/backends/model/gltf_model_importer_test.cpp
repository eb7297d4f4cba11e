/*
 * Imports small glTF models built in memory and checks the converted geometry, nodes, animations
 * and pictures, or the reason for a refusal. TriangleGltf supplies a valid model as editable JSON
 * plus a buffer; the helpers extend it with a hierarchy or a picture and can pack it as text or as
 * a binary file. A test damages one thing at a time and looks for a telling piece of the error
 * message. A change to the buffer has to be followed by EmbedBuffer() before a text model is made
 * from it.
 */
#include "backends/model/gltf_model_importer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>

#include "support/triangle_gltf.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::TriangleGltf;

// A reader that refuses whatever it is asked for, for models that carry their own data. Its error
// repeats the URI, which the missing buffer case looks for.
ModelFileReader NoFiles() {
  return [](std::string_view uri) { return Result<Bytes>::Failure("no file " + std::string(uri)); };
}

TEST(GltfModelImporterTest, TurnsGltfSpaceIntoTheEnginesLeftHandedSpace) {
  auto model = GltfModelImporter().Import(TriangleGltf().Bytes(), NoFiles());
  ASSERT_TRUE(model) << model.Error();
  ASSERT_EQ(model.Value().meshes.size(), 1u);
  const ImportedMesh& mesh = model.Value().meshes[0];
  EXPECT_EQ(mesh.name, "Triangle");
  using P = std::array<float, 3>;
  // Mirroring one axis turns triangles inside out, so the index order has to be reversed along
  // with it: 0, 1, 2 becomes 0, 2, 1. Normals are mirrored like positions, and v becomes 1 - v.
  EXPECT_EQ(mesh.positions, (std::vector<P>{{0, 0, -0.5f}, {1, 0, -0.5f}, {0, 1, -0.5f}}))
      << "z mirrored";
  EXPECT_EQ(mesh.normals, (std::vector<P>{{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}));
  EXPECT_EQ(mesh.uvs, (std::vector<std::array<float, 2>>{{0, 1}, {1, 1}, {0, 0}}))
      << "v counted from the bottom";
  EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 2, 1})) << "winding reversed";
  EXPECT_EQ(mesh.material, 0);
  ASSERT_EQ(model.Value().materials.size(), 1u);
  EXPECT_EQ(model.Value().materials[0].name, "Paint");
  EXPECT_EQ(model.Value().materials[0].baseColor, (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
  // -1 stands for a material without a base colour image.
  EXPECT_EQ(model.Value().materials[0].baseColorImage, -1);
}

TEST(GltfModelImporterTest, ReadsItsFilesThroughTheReaderOnly) {
  // The buffer is referred to by name here, so the importer has to ask the reader for it, and
  // exactly once.
  TriangleGltf gltf("triangle.bin");
  std::vector<std::string> asked;
  auto model = GltfModelImporter().Import(gltf.Bytes(), [&](std::string_view uri) {
    asked.emplace_back(uri);
    return Result<Bytes>::Success(gltf.buffer);
  });
  ASSERT_TRUE(model) << model.Error();
  EXPECT_EQ(asked, std::vector<std::string>{"triangle.bin"});
  EXPECT_EQ(model.Value().meshes[0].positions.size(), 3u);
}

// The triangle under "Base" (moved (1, 0, 2), turned 90 degrees about y) > "Arm" (placed by a
// matrix: moved (0, 3, 4), scaled by 2), with an animation "Slide" moving Base from (0, 0, 1)
// to (0, 0, 5) over a second; all in glTF's right-handed space.
TriangleGltf ArmWithSlide() {
  TriangleGltf gltf;
  // A quarter turn about y is the quaternion (0, sin 45°, 0, cos 45°), and both values equal
  // sqrt(0.5). glTF stores x, y, z, w.
  const float half = std::sqrt(0.5f);
  // Arm's matrix is listed column by column, so its translation (0, 3, 4) stands in the last four
  // numbers.
  gltf.json["nodes"] = {
      {{"name", "Base"},
       {"translation", {1, 0, 2}},
       {"rotation", {0, half, 0, half}},
       {"children", {1}}},
      {{"name", "Arm"}, {"matrix", {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 3, 4, 1}}, {"mesh", 0}}};
  gltf.json["scenes"] = {{{"nodes", {0}}}};
  // Appends a float as four bytes, lowest first, the byte order glTF requires.
  auto put = [&](float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) gltf.buffer.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  };
  for (float v : {0.f, 1.f, 0.f, 0.f, 1.f, 0.f, 0.f, 5.f}) put(v);  // 104: times, 112: values
  // Taken after the floats are appended, so that the declared length includes the 32 new bytes.
  gltf.json["buffers"][0]["byteLength"] = gltf.buffer.size();
  gltf.EmbedBuffer();
  gltf.json["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 104}, {"byteLength", 8}});
  gltf.json["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 112}, {"byteLength", 24}});
  // The triangle already uses views and accessors 0 to 3, so the new ones are number 4 for the
  // times and 5 for the values. The sampler below refers to them by these numbers.
  gltf.json["accessors"].push_back(
      {{"bufferView", 4}, {"componentType", 5126}, {"count", 2}, {"type", "SCALAR"}});
  gltf.json["accessors"].push_back(
      {{"bufferView", 5}, {"componentType", 5126}, {"count", 2}, {"type", "VEC3"}});
  nlohmann::json channel = {{"sampler", 0}, {"target", {{"node", 0}, {"path", "translation"}}}};
  // The arrays are spelled out with array() because a braced list around a single JSON value can
  // be taken for that value itself.
  nlohmann::json slide = {{"name", "Slide"},
                          {"samplers", nlohmann::json::array({{{"input", 4}, {"output", 5}}})},
                          {"channels", nlohmann::json::array({channel})}};
  gltf.json["animations"] = nlohmann::json::array({slide});
  return gltf;
}

TEST(GltfModelImporterTest, ReadsTheNodeHierarchyAndAnimationsInTheEnginesSpace) {
  auto model = GltfModelImporter().Import(ArmWithSlide().Bytes(), NoFiles());
  ASSERT_TRUE(model) << model.Error();
  const auto& nodes = model.Value().nodes;
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].name, "Base");
  EXPECT_EQ(nodes[0].parent, -1);
  EXPECT_EQ(nodes[0].translation, (std::array<float, 3>{1, 0, -2})) << "z mirrored";
  const float half = std::sqrt(0.5f);
  // Mirroring z negates the x and y parts of a quaternion and keeps z and w, which reverses this
  // turn about y.
  EXPECT_EQ(nodes[0].rotation, (std::array<float, 4>{0, -half, 0, half}))
      << "the turn mirrored with the space";
  EXPECT_TRUE(nodes[0].meshes.empty());
  EXPECT_EQ(nodes[1].name, "Arm");
  EXPECT_EQ(nodes[1].parent, 0);
  // The matrix has to be split into parts: its last column gives the translation, the column
  // lengths give the scale of 2, and no rotation is left over.
  EXPECT_EQ(nodes[1].translation, (std::array<float, 3>{0, 3, -4})) << "from the matrix";
  EXPECT_EQ(nodes[1].scale, (std::array<float, 3>{2, 2, 2}));
  EXPECT_EQ(nodes[1].rotation, (std::array<float, 4>{0, 0, 0, 1}));
  EXPECT_EQ(nodes[1].meshes, std::vector<int>{0});

  ASSERT_EQ(model.Value().animations.size(), 1u);
  const ImportedAnimation& slide = model.Value().animations[0];
  EXPECT_EQ(slide.name, "Slide");
  ASSERT_EQ(slide.channels.size(), 1u);
  EXPECT_EQ(slide.channels[0].node, 0);
  EXPECT_EQ(slide.channels[0].path, ImportedChannel::Path::Translation);
  EXPECT_EQ(slide.channels[0].times, (std::vector<float>{0, 1}));
  // Values have room for four numbers, as a rotation needs; a translation leaves the fourth at 0.
  // The keys are mirrored like the node positions, so z runs from -1 to -5.
  EXPECT_EQ(slide.channels[0].values,
            (std::vector<std::array<float, 4>>{{0, 0, -1, 0}, {0, 0, -5, 0}}));

  // Without nodes every mesh is a root of its own.
  auto bare = GltfModelImporter().Import(TriangleGltf().Bytes(), NoFiles());
  ASSERT_TRUE(bare) << bare.Error();
  ASSERT_EQ(bare.Value().nodes.size(), 1u);
  EXPECT_EQ(bare.Value().nodes[0].meshes, std::vector<int>{0});
}

TEST(GltfModelImporterTest, DamagedModelsAreRefusedWithTheReason) {
  // The damage function edits a valid model in place, and fragment is the text its refusal must
  // contain.
  struct Case {
    const char* what;
    std::function<void(TriangleGltf&)> damage;
    const char* fragment;
  };
  // These start from the plain triangle. An accessor count of 4 exceeds the three vertices stored
  // in its view, and 2 indices cannot form a triangle. Byte 98 lies in the index data, and setting
  // it to 7 makes an index point beyond the three vertices.
  const std::vector<Case> cases = {
      {"no JSON", [](TriangleGltf& g) { g.json = "not a model"; }, "not a readable glTF 2.0 model"},
      {"an accessor past its view", [](TriangleGltf& g) { g.json["accessors"][0]["count"] = 4; },
       "reads past the end of its buffer view"},
      {"a view past its buffer",
       [](TriangleGltf& g) { g.json["bufferViews"][2]["byteLength"] = 4000; },
       "does not fit its buffer"},
      {"an index past the vertices", [](TriangleGltf& g) { g.buffer[98] = 7, g.EmbedBuffer(); },
       "an index names vertex 7 of 3"},
      {"an index count that makes no triangles",
       [](TriangleGltf& g) { g.json["accessors"][3]["count"] = 2; }, "no multiple of three"},
      {"lines instead of triangles",
       [](TriangleGltf& g) { g.json["meshes"][0]["primitives"][0]["mode"] = 1; },
       "only triangle lists"},
      {"a missing buffer file", [](TriangleGltf& g) { g.json["buffers"][0]["uri"] = "gone.bin"; },
       "gone.bin"},
      {"positions of another type",
       [](TriangleGltf& g) { g.json["accessors"][0]["type"] = "VEC2"; }, "POSITION"},
      {"no meshes", [](TriangleGltf& g) { g.json.erase("meshes"); }, "no meshes"},
      {"a material that is not there",
       [](TriangleGltf& g) { g.json["meshes"][0]["primitives"][0]["material"] = 3; },
       "names no material 3"},
  };
  // These need the nodes and the animation of ArmWithSlide(), so they are kept apart from the
  // cases above and run in a loop of their own.
  const std::vector<Case> hierarchyCases = {
      {"a node with two parents",
       [](TriangleGltf& g) {
         // Base already has node 1 as its child. The new node has index 2 and claims the same
         // child, and it joins the scene's roots.
         g.json["nodes"].push_back({{"name", "Second"}, {"children", {1}}});
         g.json["scenes"][0]["nodes"].push_back(2);
       },
       "node 1 has two parents"},
      {"a child that is not there", [](TriangleGltf& g) { g.json["nodes"][1]["children"] = {9}; },
       "names no child 9"},
      {"a node that is its own child",
       [](TriangleGltf& g) { g.json["nodes"][1]["children"] = {1}; }, "names no child 1"},
      {"a node whose mesh is not there", [](TriangleGltf& g) { g.json["nodes"][1]["mesh"] = 4; },
       "Arm names no mesh 4"},
      {"an animation of a node that is not there",
       [](TriangleGltf& g) { g.json["animations"][0]["channels"][0]["target"]["node"] = 7; },
       "Slide names no node 7"},
      {"key times that go back",
       [](TriangleGltf& g) {
         // Bytes 104 to 107 hold the first time, lowest byte first. 0x40 in the highest byte makes
         // it 0x40000000, which is 2.0, and the second time is still 1.
         g.buffer[107] = 0x40;  // the first time becomes 2
         g.EmbedBuffer();
       },
       "the key times do not increase"},
  };
  for (const Case& c : hierarchyCases) {
    SCOPED_TRACE(c.what);
    // A fresh model for each case, so that one damage cannot affect the next.
    TriangleGltf gltf = ArmWithSlide();
    c.damage(gltf);
    auto model = GltfModelImporter().Import(gltf.Bytes(), NoFiles());
    ASSERT_FALSE(model);
    EXPECT_NE(model.Error().find(c.fragment), std::string::npos) << model.Error();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TriangleGltf gltf;
    c.damage(gltf);
    auto model = GltfModelImporter().Import(gltf.Bytes(), NoFiles());
    ASSERT_FALSE(model);
    EXPECT_NE(model.Error().find(c.fragment), std::string::npos) << model.Error();
  }
  // A truncated binary model.
  const Bytes glb = {'g', 'l', 'T', 'F', 2, 0, 0, 0, 200, 0, 0, 0};
  auto model = GltfModelImporter().Import(glb, NoFiles());
  ASSERT_FALSE(model);
  EXPECT_NE(model.Error().find("not a readable glTF 2.0 model"), std::string::npos)
      << model.Error();
}

// A binary model: the JSON chunk, then the buffer as the binary chunk.
Bytes Glb(std::string json, Bytes bin) {
  // Chunks must end on a multiple of four bytes, so a length of 5 becomes 8. JSON is padded with
  // spaces, which a parser skips, and binary data with zeros.
  json.resize((json.size() + 3) / 4 * 4, ' ');
  bin.resize((bin.size() + 3) / 4 * 4, 0);
  Bytes file = {'g', 'l', 'T', 'F'};
  // Writes the low 32 bits of a number, lowest byte first.
  auto put = [&](std::size_t value) {
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  // Writes the length, the four-character type and then the data. The length includes the padding,
  // since both chunks are padded beforehand.
  auto chunk = [&](std::string_view type, const auto& data) {
    put(data.size());
    file.insert(file.end(), type.begin(), type.end());
    file.insert(file.end(), data.begin(), data.end());
  };
  put(2);
  // The total counts the 12-byte file header and an 8-byte header for each chunk; 100 bytes of
  // JSON and 104 of buffer give 232.
  put(12 + 8 + json.size() + 8 + bin.size());
  chunk("JSON", json);
  // The explicit length keeps the zero byte that completes the four-character type; without it the
  // view would stop after three.
  chunk(std::string_view("BIN\0", 4), bin);
  return file;
}

// The triangle's JSON text, with the buffer in the binary chunk when the model is binary.
std::string JsonText(const TriangleGltf& gltf, bool binary) {
  // Works on a copy, so the caller's model keeps its URI. In a binary model, a first buffer
  // without a URI means the binary chunk.
  auto json = gltf.json;
  if (binary) json["buffers"][0].erase("uri");
  return json.dump();
}

// Takes the JSON text separately from the model, so a test can alter the text before it is packed.
// A text file ignores gltf.buffer and relies on the data embedded in the JSON.
Bytes ModelFile(const TriangleGltf& gltf, bool binary, const std::string& json) {
  return binary ? Glb(json, gltf.buffer) : Bytes(json.begin(), json.end());
}

// The triangle with a 16-byte picture after its geometry, read through buffer view 4.
TriangleGltf WithPictureView(int offset, int length) {
  TriangleGltf gltf;
  // Measured before the picture is appended, so that offset counts from the picture's first byte.
  // The finished buffer is 104 + 16 = 120 bytes long.
  const std::size_t start = gltf.buffer.size();
  // Recognisable values from 0xA0 to 0xAF. They are no real PNG despite the stated type; the
  // import hands image bytes on without decoding them.
  for (int i = 0; i < 16; ++i) gltf.buffer.push_back(static_cast<std::uint8_t>(0xA0 + i));
  gltf.json["buffers"][0]["byteLength"] = gltf.buffer.size();
  gltf.json["bufferViews"].push_back(
      {{"buffer", 0}, {"byteOffset", start + offset}, {"byteLength", length}});
  gltf.json["images"] = {{{"bufferView", 4}, {"mimeType", "image/png"}}};
  gltf.EmbedBuffer();
  return gltf;
}

TEST(GltfModelImporterTest, PictureViewsAreCheckedAgainstTheirBufferBeforeTheyAreCopied) {
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    auto import = [&](const TriangleGltf& gltf) {
      return GltfModelImporter().Import(ModelFile(gltf, binary, JsonText(gltf, binary)), NoFiles());
    };
    // Exactly fills the buffer's last 16 bytes, the largest view that is still allowed.
    auto model = import(WithPictureView(0, 16));
    ASSERT_TRUE(model) << model.Error();
    ASSERT_EQ(model.Value().images.size(), 1u);
    EXPECT_EQ(model.Value().images[0].bytes.size(), 16u);
    EXPECT_EQ(model.Value().images[0].bytes.front(), 0xA0);

    struct Case {
      const char* what;
      int offset;
      int length;
    };
    // The first view ends at 121 of 120 bytes, and the last one starts at 168. As 120 is a
    // multiple of four, the binary form adds no padding that could hide the extra byte.
    for (const Case& c : std::vector<Case>{{"one byte past the end", 0, 17},
                                           {"far past the end", 0, 100000000},
                                           {"starting past the end", 64, 4}}) {
      SCOPED_TRACE(c.what);
      auto refused = import(WithPictureView(c.offset, c.length));
      ASSERT_FALSE(refused);
      EXPECT_NE(refused.Error().find("buffer view 4 does not fit its buffer"), std::string::npos)
          << refused.Error();
    }
  }
}

TEST(GltfModelImporterTest, DeepNestingIsRefusedBeforeTheLoaderReadsIt) {
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    auto withExtras = [&](int depth) {
      TriangleGltf gltf;
      std::string json = JsonText(gltf, binary);
      // Position 1 is just behind the opening brace, so the nested arrays become the first member
      // of the model. The brackets are balanced, which leaves the depth as the only reason to
      // refuse the text.
      json.insert(1, "\"extras\": " + std::string(depth, '[') + std::string(depth, ']') + ", ");
      return GltfModelImporter().Import(ModelFile(gltf, binary, json), NoFiles());
    };
    // An ordinary depth must still be accepted, so the limit lies somewhere between 40 and 20000
    // levels.
    auto model = withExtras(40);
    EXPECT_TRUE(model) << model.Error();
    model = withExtras(20000);
    ASSERT_FALSE(model);
    EXPECT_NE(model.Error().find("nested deeper than"), std::string::npos) << model.Error();
  }
}

}  // namespace
}  // namespace platform
