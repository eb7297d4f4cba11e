/*
 * Flattens an imported model into one list of triangles for software drawing. From decodes the
 * pictures first, then builds the materials that point at them by index, then walks the meshes,
 * growing the bounds and computing face normals as it goes. FromObj only parses the OBJ and hands
 * the result to From. The first failure ends the work with its reason.
 */
#include "backends/model/textured_model.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "backends/model/obj_model_importer.h"

namespace platform {

Result<TexturedModel> TexturedModel::From(const ImportedModel& model) {
  using R = Result<TexturedModel>;
  TexturedModel out;
  std::vector<cv::Mat> pictures;
  for (const ImportedImage& image : model.images) {
    // Wraps the bytes without copying them; cv::Mat takes no const pointer, and decoding only
    // reads. `pictures` must keep the order of model.images, since materials index into it.
    cv::Mat bgr = cv::imdecode(cv::Mat(1, static_cast<int>(image.bytes.size()), CV_8U,
                                       const_cast<std::uint8_t*>(image.bytes.data())),
                               cv::IMREAD_COLOR);
    if (bgr.empty()) return R::Failure("the picture '" + image.name + "' cannot be decoded");
    cv::cvtColor(bgr, bgr, cv::COLOR_BGR2RGB);
    pictures.push_back(bgr);
  }
  for (const ImportedMaterial& m : model.materials)
    out.materials.push_back(
        {.colour = {m.baseColor[0], m.baseColor[1], m.baseColor[2]},
         .picture = m.baseColorImage >= 0 ? pictures[m.baseColorImage] : cv::Mat()});

  // Inverted limits, so the first corner sets both. It has to be lowest(): min() is the smallest
  // positive float.
  out.boundsMin = cv::Vec3f::all(std::numeric_limits<float>::max());
  out.boundsMax = cv::Vec3f::all(std::numeric_limits<float>::lowest());
  for (const ImportedMesh& mesh : model.meshes) {
    // Written as i + 2 because size() - 2 would wrap round for an empty mesh. Leftover indices are
    // ignored: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      Triangle t{.material = mesh.material};
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t v = mesh.indices[i + k];
        if (v >= mesh.positions.size()) return R::Failure("a triangle names a missing vertex");
        const auto& p = mesh.positions[v];
        t.corners[k] = {p[0], p[1], p[2]};
        if (v < mesh.uvs.size()) t.uvs[k] = {mesh.uvs[v][0], mesh.uvs[v][1]};
        for (int a = 0; a < 3; ++a) {
          out.boundsMin[a] = std::min(out.boundsMin[a], t.corners[k][a]);
          out.boundsMax[a] = std::max(out.boundsMax[a], t.corners[k][a]);
        }
      }
      // Front faces wind clockwise as seen from outside, so (b - a) × (c - a) points outwards.
      const cv::Vec3f n = (t.corners[1] - t.corners[0]).cross(t.corners[2] - t.corners[0]);
      const double length = cv::norm(n);
      // Equal or collinear corners give no direction to normalize. Such a triangle is dropped,
      // though its corners have already widened the bounds.
      if (length <= 0) continue;
      t.normal = n / static_cast<float>(length);
      out.triangles.push_back(t);
    }
  }
  if (out.triangles.empty()) return R::Failure("the model has no triangle with an area");
  return R::Success(std::move(out));
}

Result<TexturedModel> TexturedModel::FromObj(std::span<const std::uint8_t> obj,
                                             const ModelFileReader& readBeside) {
  auto imported = ObjModelImporter().Import(obj, readBeside);
  if (!imported) return Result<TexturedModel>::Failure(imported.Error());
  return From(imported.Value());
}

}  // namespace platform
