/*
 * Feeds small OBJ models, held as text in memory, to ObjModelImporter and checks the meshes,
 * materials and images that come out, or the error text when a model is refused. Each import takes
 * two inputs: the model's own bytes, and a reader that the importer calls for the files the model
 * refers to. Files plays the folder behind that reader, so a test removes or replaces an entry
 * before importing to provoke a failure. The first test covers a good model, the second a table of
 * bad ones.
 */
#include "backends/model/obj_model_importer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

const Bytes kJpeg{0xFF, 0xD8, 0xFF, 0xE0, 0, 0};

// A textured square of two faces (a quad, triangulated) and a plain triangle of another material.
constexpr std::string_view kModel = R"(mtllib square.mtl
v 0 0 1
v 1 0 1
v 1 1 1
v 0 1 1
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
usemtl Printed
f 1/1/1 2/2/1 3/3/1 4/4/1
usemtl Plain
f 1 2 3
)";

constexpr std::string_view kMaterials = R"(newmtl Printed
Kd 1 1 1
map_Kd face.jpg
newmtl Plain
Kd 0.5 0.25 1
)";

struct Files {
  // std::less<> lets the reader look up a string_view directly, without building a std::string for
  // it.
  std::map<std::string, Bytes, std::less<>> byName{{"square.mtl", BytesOf(kMaterials)},
                                                   {"face.jpg", kJpeg}};
  // The returned function keeps a pointer to this Files and looks names up when it is called, so
  // the Files must outlive it.
  ModelFileReader Reader() const {
    return [this](std::string_view uri) {
      auto it = byName.find(uri);
      return it == byName.end() ? Result<Bytes>::Failure("no such file")
                                : Result<Bytes>::Success(it->second);
    };
  }
};

TEST(ObjModelImporterTest, ReadsMeshesPerMaterialInTheEnginesSpace) {
  Files files;
  auto model = ObjModelImporter().Import(BytesOf(kModel), files.Reader());
  ASSERT_TRUE(model) << model.Error();
  const ImportedModel& m = model.Value();
  ASSERT_EQ(m.meshes.size(), 2u);
  const ImportedMesh& square = m.meshes[0];
  // The quad becomes two triangles of three indices each, while its four corners are stored once.
  EXPECT_EQ(square.indices.size(), 6u);
  EXPECT_EQ(square.positions.size(), 4u) << "shared corners are one vertex";
  // The file's first vertex is (0, 0, 1); negating z gives (0, 0, -1), and its normal turns the
  // same way.
  EXPECT_EQ(square.positions[0], (std::array<float, 3>{0, 0, -1})) << "z mirrored";
  EXPECT_EQ(square.normals[0], (std::array<float, 3>{0, 0, -1}));
  EXPECT_EQ(square.uvs[2], (std::array<float, 2>{1, 0})) << "v kept, counted from the bottom";
  // The face winds anticlockwise in x, y; seen by the engine's camera (looking along +z) it
  // must wind clockwise.
  const auto& a = square.positions[square.indices[0]];
  const auto& b = square.positions[square.indices[1]];
  const auto& c = square.positions[square.indices[2]];
  // This is the z part of (b - a) × (c - a), positive for an anticlockwise triangle in x, y.
  // Corners taken in the file's order, (0,0), (1,0), (1,1), give 1; with the last two swapped they
  // give -1.
  EXPECT_LT((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]), 0) << "winding reversed";
  EXPECT_TRUE(m.meshes[1].normals.empty()) << "a face without normals keeps none";
  EXPECT_TRUE(m.meshes[1].uvs.empty());

  ASSERT_EQ(m.materials.size(), 2u);
  EXPECT_EQ(m.materials[square.material].name, "Printed");
  EXPECT_EQ(m.materials[square.material].baseColorImage, 0);
  // Kd gives three numbers, and the fourth, alpha, is expected to be 1.
  EXPECT_EQ(m.materials[m.meshes[1].material].baseColor, (std::array<float, 4>{0.5f, 0.25f, 1, 1}));
  ASSERT_EQ(m.images.size(), 1u);
  EXPECT_EQ(m.images[0].mimeType, "image/jpeg");
  EXPECT_EQ(m.images[0].bytes, kJpeg);
}

TEST(ObjModelImporterTest, RefusesBadFilesWithTheReason) {
  struct Case {
    const char* what;
    std::string model;
    std::function<void(Files&)> change;
    const char* error;
  };
  const std::string model(kModel);
  const std::vector<Case> cases{
      {"missing material file", model, [](Files& f) { f.byName.erase("square.mtl"); },
       "material file 'square.mtl': no such file"},
      {"missing texture", model, [](Files& f) { f.byName.erase("face.jpg"); },
       "texture 'face.jpg': no such file"},
      {"texture of another kind", model, [](Files& f) { f.byName["face.jpg"] = BytesOf("GIF89a"); },
       "texture 'face.jpg' is neither JPEG nor PNG"},
      {"vertex out of range", "v 0 0 0\nv 1 0 0\nf 1 2 9\n", nullptr,
       "a face names a vertex the model does not have"},
      {"texture coordinate out of range", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/5 3/1\n",
       nullptr, "a face names a texture coordinate the model does not have"},
      {"no faces", "v 0 0 0\nv 1 0 0\n", nullptr, "the OBJ model has no faces"},
      {"not a model at all", "\x89PNG\r\n\x1a\n garbage", nullptr, "the OBJ model has no faces"},
  };
  for (const Case& c : cases) {
    // A new set of files for each case keeps one case's removal from reaching the next.
    Files files;
    // Cases that fail on the model text alone have no change to make, and calling an empty
    // std::function would throw.
    if (c.change) c.change(files);
    auto imported = ObjModelImporter().Import(BytesOf(c.model), files.Reader());
    ASSERT_FALSE(imported) << c.what;
    // The expected text may stand anywhere in the message, so the importer is free to add context
    // around it.
    EXPECT_NE(imported.Error().find(c.error), std::string::npos)
        << c.what << ": " << imported.Error();
  }
}

}  // namespace
}  // namespace platform
