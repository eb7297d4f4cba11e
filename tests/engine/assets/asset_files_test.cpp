/*
 * Round-trips meshes and materials through their file forms, then feeds the readers bad input and
 * compares the reasons they give. Mesh cases start from the bytes of one good quad and spoil a
 * copy, so each refusal comes from a single change. Material cases pass JSON text together with a
 * callback that finds textures by name; a stub that fails stands in where no texture should be
 * found. Refusals are matched by a fragment of the message, which leaves the rest of its wording
 * free.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/material_file.h"
#include "engine/assets/mesh_file.h"
#include "engine/render/texture2d.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Without UVs the array stays empty, which the round trip must also keep.
std::shared_ptr<Mesh> Quad(bool withUvs) {
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  if (withUvs) mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  // The winding agrees with the normals: for 0, 2, 1 the cross product (1,1,0) x (1,0,0) is
  // (0,0,-1).
  mesh->SetTriangles({0, 2, 1, 0, 3, 2});
  return mesh;
}

TEST(MeshFileTest, AMeshReadsBackAsItWasWritten) {
  for (bool withUvs : {true, false}) {
    const auto mesh = Quad(withUvs);
    auto read = DecodeMesh("quad", EncodeMesh(*mesh));
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value()->name, "quad");
    EXPECT_EQ(read.Value()->vertices(), mesh->vertices());
    EXPECT_EQ(read.Value()->normals(), mesh->normals());
    EXPECT_EQ(read.Value()->uv(), mesh->uv());
    EXPECT_EQ(read.Value()->triangles(), mesh->triangles());
    EXPECT_EQ(read.Value()->bounds().size(), (Vector3{1, 1, 0}));
  }
}

TEST(MeshFileTest, DamagedMeshDataIsRefused) {
  const Bytes good = EncodeMesh(*Quad(true));
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* fragment;
  };
  // The spoiled bytes lie at fixed offsets, so a change to the file layout moves them and these
  // cases must follow. The last case writes 9 into the index data at the end, while the quad has
  // only vertices 0 to 3.
  const std::vector<Case> cases = {
      {"empty", [](Bytes& b) { b.clear(); }, "no mesh data"},
      {"another signature", [](Bytes& b) { b[0] = 'X'; }, "no mesh data"},
      {"cut in the header", [](Bytes& b) { b.resize(10); }, "truncated"},
      {"one byte short", [](Bytes& b) { b.pop_back(); }, "does not match its counts"},
      {"a byte too many", [](Bytes& b) { b.push_back(0); }, "does not match its counts"},
      {"a huge vertex count", [](Bytes& b) { b[11] = 0x7F; }, "does not match its counts"},
      {"another version", [](Bytes& b) { b[6] = 2; }, "version 2"},
      {"an index past the vertices", [](Bytes& b) { b[b.size() - 4] = 9; },
       "an index names no vertex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy per case keeps one damage from adding to the next.
    Bytes bytes = good;
    c.damage(bytes);
    auto read = DecodeMesh("quad", bytes);
    ASSERT_FALSE(read);
    EXPECT_NE(read.Error().find(c.fragment), std::string::npos) << read.Error();
  }
}

// Its message comes back at the end of the reader's own error, as the wood case below expects.
platform::Result<std::shared_ptr<Texture>> NoTexture(std::string_view name) {
  return platform::Result<std::shared_ptr<Texture>>::Failure("no texture " + std::string(name));
}

TEST(MaterialFileTest, WrittenMaterialsReadBack) {
  auto texture = std::make_shared<Texture2D>(2, 2);
  std::vector<std::string> asked;
  const std::string file = WriteMaterialFile("Standard", 3000, Color{0.9f, 0.5f, 0.25f, 1}, "wood");
  // Recording the names shows that the reader asks once, and with the name as it was written.
  auto material = ReadMaterialFile("m", file, [&](std::string_view name) {
    asked.emplace_back(name);
    return platform::Result<std::shared_ptr<Texture>>::Success(texture);
  });
  ASSERT_TRUE(material) << material.Error();
  EXPECT_EQ(material.Value()->shaderName, "Standard");
  EXPECT_EQ(material.Value()->renderQueue, 3000);
  EXPECT_EQ(material.Value()->color(), (Color{0.9f, 0.5f, 0.25f, 1}));
  EXPECT_EQ(material.Value()->mainTexture(), texture);
  EXPECT_EQ(asked, std::vector<std::string>{"wood"});
  EXPECT_NE(file.find("0.9,"), std::string::npos) << "floats written short: " << file;
}

// Ten thousand keys made an ordered parse take seconds on the frame loop.
std::string MaterialWithProperties(std::size_t count, std::size_t padding = 0) {
  // A count of 2 gives "_P0": 1, "_P1": 1 as the properties; padding lengthens the keys without
  // adding any.
  std::string json = R"({"shader": "S", "properties": {)";
  for (std::size_t i = 0; i < count; ++i)
    json += (i ? ", " : "") + ("\"_P" + std::to_string(i) + std::string(padding, 'x') + "\": 1");
  return json + "}}";
}

TEST(MaterialFileTest, MaterialsPastTheirBoundsAreRefused) {
  // Exactly the maximum is still accepted.
  EXPECT_TRUE(ReadMaterialFile("m", MaterialWithProperties(kMaxMaterialProperties), NoTexture));
  struct Case {
    std::string json;
    const char* error;
  };
  // The two limits are separate: 100 properties pass the count, but their padded keys alone take
  // 100 x 3000 = 300000 characters, more than 262144.
  const Case cases[] = {
      {MaterialWithProperties(10'000),
       "the material has 10000 properties, more than the 256 allowed"},
      {MaterialWithProperties(100, 3000), "more than the 262144 allowed"},
  };
  for (const Case& c : cases) {
    auto material = ReadMaterialFile("m", c.json, NoTexture);
    ASSERT_FALSE(material);
    EXPECT_NE(material.Error().find(c.error), std::string::npos) << material.Error();
  }
}

TEST(MaterialFileTest, MistakesAreRefusedWithTheReason) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  for (const Case& c :
       {Case{"[1]", "no JSON object"}, Case{"{}", "needs a text 'shader'"},
        Case{R"({"shader": "S", "queue": 1})", "unknown key 'queue'"},
        Case{R"({"shader": "S", "renderQueue": 1.5})", "'renderQueue' expects an int"},
        Case{R"({"shader": "S", "properties": {"_Color": [1, 2]}})",
             "property '_Color': expects a number"},
        Case{R"({"shader": "S", "properties": {"_MainTex": {"texture": "wood"}}})",
             "property '_MainTex': texture 'wood': no texture wood"}}) {
    SCOPED_TRACE(c.json);
    auto material = ReadMaterialFile("m", c.json, NoTexture);
    ASSERT_FALSE(material);
    EXPECT_NE(material.Error().find(c.fragment), std::string::npos) << material.Error();
  }
}

}  // namespace
}  // namespace engine
