#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content_store/bundles/version_hash.h"
#include "platform/result.h"

namespace bundles {

// What a named object in a bundle holds, and so what loading it makes.
enum class BundleObjectKind : std::uint8_t {
  Template = 1,  // a scene-file object tree (JSON) -> engine::ObjectTemplate
  Texture = 2,   // a PNG or JPEG file -> engine::Texture2D
  Video = 3,     // a video file (MP4, ...) -> engine::VideoClip
  Audio = 4,     // a sound file, still encoded (WAV, MP3, OGG) -> engine::AudioClip
  Text = 5,      // UTF-8 text -> TextAsset
  Manifest = 6,  // the names and version hashes of all bundles (JSON) -> AssetBundleManifest
  Mesh = 7,      // engine mesh data (engine/assets/mesh_file.h) -> engine::Mesh
  Material = 8,  // a material file (JSON, engine/assets/material_file.h) -> engine::Material
  Sprite = 9,    // {"texture", "rect", "pivot", "pixelsPerUnit"} (JSON) -> engine::Sprite
  Font = 10,     // a TrueType or OpenType file -> engine::Font
  Model = 11,    // a whole model (JSON, engine/assets/model_file.h) -> engine::ModelAsset
};

std::string_view KindName(BundleObjectKind kind);
std::optional<BundleObjectKind> KindFromName(std::string_view name);

// One object as it goes into a bundle.
struct BundleEntry {
  std::string name;
  BundleObjectKind kind = BundleObjectKind::Text;
  std::vector<std::uint8_t> data;
};

// A bundle file, read and checked: its object names in order, each with its kind and bytes.
class BundleContents {
 public:
  struct Object {
    std::string name;
    BundleObjectKind kind;
    std::size_t offset;  // into file()
    std::size_t size;
  };

  BundleContents(std::shared_ptr<const std::vector<std::uint8_t>> file, VersionHash digest,
                 std::vector<Object> objects)
      : file_(std::move(file)), digest_(digest), objects_(std::move(objects)) {}

  const std::vector<Object>& objects() const { return objects_; }
  const Object* Find(std::string_view name) const;
  // The digest the file carries (and was checked against): it tells two builds of a bundle apart.
  VersionHash digest() const { return digest_; }
  std::span<const std::uint8_t> DataOf(const Object& object) const {
    return std::span(*file_).subspan(object.offset, object.size);
  }

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> file_;
  VersionHash digest_;
  std::vector<Object> objects_;
};

// The file layout (all numbers little endian):
//   "OVBUNDLE"  format version (u32)  digest (16 bytes)  object count (u32)
//   per object: kind (u8)  name length (u32)  name (UTF-8)  data length (u64)  data
// The digest is the VersionHash of every byte after it, so any damage is found before an
// object is read. Names are unique and not empty.
inline constexpr std::string_view kBundleSignature = "OVBUNDLE";
inline constexpr std::uint32_t kBundleFormatVersion = 1;

// Fails when two objects share a name or a name is empty.
platform::Result<std::vector<std::uint8_t>> EncodeBundle(std::span<const BundleEntry> entries);
// Fails, saying why, for anything that is not a whole, undamaged bundle of this format.
platform::Result<BundleContents> DecodeBundle(
    std::shared_ptr<const std::vector<std::uint8_t>> file);

}  // namespace bundles
