/*
 * Builds a server tree from an authoring folder in a staging folder, and moves it into place only
 * when no step reported a problem. PackContent refuses unsuitable folders, runs one Packer, has
 * CheckContent read the staged result back, and then swaps the trees. Inside Packer the documents
 * lead the way: InitFile.json names the datasets, a dataset names its pictures and targets, and a
 * target's name leads to its bundle description. Problems are gathered in one shared list, so a
 * single run can report several.
 */
#include "app/content_tools/content_packer.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "app/content_tools/content_checker.h"
#include "app/content_tools/content_paths.h"
#include "app/content_tools/hosting_files.h"
#include "app/content_tools/sample_media.h"
#include "backends/codec/opencv_image_codec.h"
#include "backends/model/gltf_model_importer.h"
#include "backends/tracking/target_description.h"
#include "content_store/bundles/asset_bundle_manifest.h"
#include "content_store/bundles/bundle_format.h"
#include "content_store/bundles/sprite_data.h"
#include "content_store/records/data_set_info.h"
#include "content_store/records/init_file.h"
#include "content_store/records/news_file.h"
#include "content_store/records/target_description_path.h"
#include "engine/assets/asset_decoding.h"
#include "engine/assets/files_beside.h"
#include "engine/assets/material_file.h"
#include "engine/assets/mesh_file.h"
#include "engine/assets/model_file.h"
#include "engine/assets/model_parts.h"
#include "localization/language_files.h"
#include "localization/localization_data.h"
#include "platform/json/json_mapper.h"
#include "platform/storage/file_system.h"
#include "platform/storage/path_containment.h"

namespace app {
namespace {

namespace fs = std::filesystem;
namespace paths = content_paths;
using Bytes = std::vector<std::uint8_t>;
using Orvanta::SceneManagement::DataSetInfo;
using Orvanta::SceneManagement::InitFile;
using Orvanta::SceneManagement::NewsFile;

// The list of the files a pack wrote, one path a line, kept in the tree it wrote: a later pack
// replaces a tree only when it holds nothing else.
constexpr std::string_view kPackedFiles = ".packed-files";

// One object of a bundle description "Bundles/<dataset>/<target>/bundle.json". A model or a
// sprite becomes several bundle objects; the sprite's rect, pivot and pixels per unit are given
// here.
// A picture made when packing, so that a large object needs no large file in the authoring
// folder (MakeSamplePicture: the same bytes on every run).
struct GeneratedPicture {
  std::string label;
  std::uint32_t seed = 0;
  int width = 0;
  int height = 0;
  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("label", &GeneratedPicture::label),
                      platform::JsonField("seed", &GeneratedPicture::seed),
                      platform::JsonField("width", &GeneratedPicture::width),
                      platform::JsonField("height", &GeneratedPicture::height));
};

// Which fields count depends on `kind`: rect, pivot and pixelsPerUnit are used for a sprite only,
// and where they are left out the defaults of SpriteData stay.
struct ObjectDescription {
  std::string name;
  std::string kind;
  std::string file;                         // under the authoring folder
  std::optional<GeneratedPicture> picture;  // in place of the file
  std::optional<std::array<float, 4>> rect;
  std::optional<std::array<float, 2>> pivot;
  std::optional<float> pixelsPerUnit;
  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("name", &ObjectDescription::name),
                      platform::JsonField("kind", &ObjectDescription::kind),
                      platform::JsonField("file", &ObjectDescription::file),
                      platform::JsonField("picture", &ObjectDescription::picture),
                      platform::JsonField("rect", &ObjectDescription::rect),
                      platform::JsonField("pivot", &ObjectDescription::pivot),
                      platform::JsonField("pixelsPerUnit", &ObjectDescription::pixelsPerUnit));
};

// Only the text shown when a kind is refused; AddObjects makes the decision, so a change there has
// to be repeated here.
constexpr std::string_view kAuthoringKinds =
    "template, texture, sprite, model, material, audio, video, font, text";

// The order of `objects` is kept in the bundle. CheckContent wants a template as the bundle's
// first object, so it has to be listed first.
struct BundleDescription {
  std::vector<ObjectDescription> objects;
  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("objects", &BundleDescription::objects));
};

// A view into the bytes without a copy: the vector must outlive it and stay unchanged meanwhile.
std::string_view AsText(const Bytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Good for one Run, which moves the problem list out at its end. The validator is held by
// reference and must outlive the Packer.
class Packer {
 public:
  Packer(fs::path src, fs::path staging, const BundleValidator& validateBundle)
      : src_(std::move(src)), staging_(std::move(staging)), validateBundle_(validateBundle) {}

  // Datasets come before the manifest because PackBundle collects the entries that PackManifest
  // writes. Without a usable InitFile.json these steps and the news are skipped, but the rest is
  // still packed so that its problems show in the same run.
  std::vector<std::string> Run() {
    if (const auto init = Document<InitFile>(std::string(paths::kInitFile))) {
      for (const std::string& name : init->pathsToAllDatasets) PackDataset(name);
      if (!init->pathToNewsFile.empty()) PackNews(init->pathToNewsFile);
      PackManifest();
    }
    PackLanguages();
    PackStreams();
    PackHosting();
    // Built last, so that it names the files written before it. The set keeps the paths sorted,
    // which makes the bytes repeatable. The list does not name itself; NotWrittenByPack adds that
    // name.
    std::string list;
    for (const std::string& path : written_) list += path + "\n";
    Write("the list of packed files", std::string(kPackedFiles), Bytes(list.begin(), list.end()));
    return std::move(problems_);
  }

 private:
  void Problem(std::string_view where, std::string_view what) {
    problems_.push_back(fmt::format("{}: {}", where, what));
  }
  // Reports the problem for a step that then has no result.
  std::nullopt_t NoResult(std::string_view where, std::string_view what) {
    Problem(where, what);
    return std::nullopt;
  }

  // The authoring file's bytes; nothing after a problem was reported.
  std::optional<Bytes> Read(std::string_view where, const std::string& path) {
    const auto file = platform::ResolveInside(src_, path);
    if (!file)
      return NoResult(where, fmt::format("\"{}\" leads out of the authoring folder", path));
    auto bytes = platform::ReadFileBytes(*file);
    if (!bytes) return NoResult(where, fmt::format("\"{}\": {}", path, bytes.Error()));
    return std::move(bytes).Value();
  }

  // Notes the path relative to the staging folder with "/" separators, the form NotWrittenByPack
  // derives when it walks an existing output, so that the two can be compared as text.
  void Write(std::string_view where, const std::string& path, const Bytes& bytes) {
    const auto file = platform::ResolveInside(staging_, path);
    if (!file || !platform::CreateFolder(file->parent_path()) ||
        !platform::WriteFileBytes(*file, bytes))
      return Problem(where, fmt::format("\"{}\" cannot be written to the server tree", path));
    written_.insert(file->lexically_relative(staging_).generic_string());
  }

  // Pictures and other files go to the server tree under the path they have in the authoring
  // folder; a file named by several documents is copied once.
  std::optional<Bytes> Copy(std::string_view where, const std::string& path) {
    // A repeated path is still read and its bytes returned, since callers check them; only the
    // second write is skipped.
    auto bytes = Read(where, path);
    if (bytes && copied_.insert(path).second) Write(where, path, *bytes);
    return bytes;
  }

  // An empty path means that the document names no picture, which is no problem. Decoding is only
  // a test; the file is copied unchanged.
  void CopyPicture(std::string_view where, const std::string& path) {
    if (path.empty()) return;
    const auto bytes = Copy(where, path);
    if (bytes && !codec_.Decode(*bytes))
      Problem(where, fmt::format("\"{}\" is no PNG or JPEG picture", path));
  }

  // A picture, or a target description compiled from one.
  void CopyTargetImage(std::string_view where, const std::string& path) {
    if (!Orvanta::SceneManagement::IsTargetDescriptionPath(path)) return CopyPicture(where, path);
    const auto bytes = Copy(where, path);
    if (!bytes) return;
    if (auto description = platform::TargetDescription::Read(*bytes); !description)
      Problem(where, fmt::format("\"{}\": {}", path, description.Error()));
  }

  template <class T>
  std::optional<T> Document(const std::string& path) {
    const auto bytes = Copy(path, path);
    if (!bytes) return std::nullopt;
    auto record = platform::FromJson<T>(AsText(*bytes));
    if (record.IsError())
      Problem(path, record.Error());
    else if (record.IsNoRecord())
      Problem(path, "the document is empty");
    return std::move(record).TakeRecord();
  }

  // `name` comes from InitFile.json and only locates the document; the bundles are keyed by the
  // datasetName found inside it.
  void PackDataset(const std::string& name) {
    const std::string path = paths::DatasetDocument(name);
    const auto info = Document<DataSetInfo>(path);
    if (!info) return;
    CopyPicture(path, info->imagePath);
    for (const auto& target : info->dataset.targets) {
      for (const auto& image : target.images) CopyTargetImage(path, image.path);
      PackBundle(info->datasetName, target.name);
    }
  }

  void PackBundle(const std::string& datasetName, const std::string& targetName) {
    const std::string descriptionPath =
        "Bundles/" + datasetName + "/" + targetName + "/bundle.json";
    const std::string key = paths::BundleKey(datasetName, targetName);
    // Keys are in lower case while description paths keep their case: targets "Cat" and "cat" of
    // dataset "Zoo" have two descriptions but share the key "content/zoo/cat". The second is
    // refused, as it would overwrite the first bundle.
    if (std::ranges::find(manifest_, key, &bundles::AssetBundleManifest::Entry::name) !=
        manifest_.end())
      return Problem(descriptionPath,
                     fmt::format("a second target whose bundle would be \"{}\"", key));
    const auto text = Read(descriptionPath, descriptionPath);
    if (!text) return;
    auto description = platform::FromJson<BundleDescription>(AsText(*text));
    if (!description.HasRecord())
      return Problem(descriptionPath,
                     description.IsError() ? description.Error() : "the document is empty");

    std::vector<bundles::BundleEntry> entries;
    for (const ObjectDescription& object : description.Value().objects) {
      const std::string where = fmt::format("{}: object \"{}\"", descriptionPath, object.name);
      if (auto data = ObjectData(where, object))
        AddObjects(where, object, std::move(*data), entries);
    }
    auto bundle = bundles::EncodeBundle(entries);
    if (!bundle) return Problem(descriptionPath, bundle.Error());
    // The encoded bytes are decoded again, so the validator judges what a reader of the bundle
    // gets, not the entries in memory.
    auto contents = bundles::DecodeBundle(std::make_shared<const Bytes>(bundle.Value()));
    if (!contents) return Problem(descriptionPath, contents.Error());
    for (const std::string& problem : validateBundle_(contents.Value(), key))
      Problem(descriptionPath, problem);
    Write(descriptionPath, paths::BundlePath(key), bundle.Value());
    // The hash must cover exactly the bytes written above, or the bundle would not match its
    // manifest entry.
    manifest_.push_back({key, bundles::VersionHash::Of(bundle.Value())});
  }

  std::optional<Bytes> ObjectData(std::string_view where, const ObjectDescription& object) {
    if (!object.picture) return Read(where, object.file);
    const GeneratedPicture& p = *object.picture;
    // The size comes from a document, so it is checked before any pixels are made: 0 x 64 and 9000
    // x 64 are refused, 8192 x 8192 is allowed.
    if (p.width <= 0 || p.height <= 0 || p.width > 8192 || p.height > 8192)
      return NoResult(where, fmt::format("a made picture of {} x {} pixels", p.width, p.height));
    auto picture = MakeSamplePicture(p.label, p.seed, p.width, p.height);
    if (!picture) return NoResult(where, picture.Error());
    return std::move(picture).Value();
  }

  // The bundle objects one described object becomes.
  void AddObjects(const std::string& where, const ObjectDescription& object, Bytes data,
                  std::vector<bundles::BundleEntry>& entries) {
    using Kind = bundles::BundleObjectKind;
    if (object.kind == "model") return AddModel(where, object, data, entries);
    if (object.kind == "sprite") {
      // A sprite "icon" becomes two objects: a texture "icon#texture" holding the picture's bytes,
      // and a sprite "icon" that refers to the texture by that name.
      bundles::SpriteData sprite{.texture = object.name + "#texture"};
      if (object.rect)
        sprite.rect = engine::Rect{(*object.rect)[0], (*object.rect)[1], (*object.rect)[2],
                                   (*object.rect)[3]};
      if (object.pivot) sprite.pivot = {(*object.pivot)[0], (*object.pivot)[1]};
      if (object.pixelsPerUnit) sprite.pixelsPerUnit = *object.pixelsPerUnit;
      const std::string json = bundles::WriteSpriteData(sprite);
      entries.push_back({sprite.texture, Kind::Texture, std::move(data)});
      entries.push_back({object.name, Kind::Sprite, Bytes(json.begin(), json.end())});
      return;
    }
    const auto kind = bundles::KindFromName(object.kind);
    // Manifest and mesh are bundle kinds that authors may not give: PackManifest writes the one,
    // and AddModel derives the other from a model.
    if (!kind || *kind == Kind::Manifest || *kind == Kind::Mesh)
      return Problem(where,
                     fmt::format("\"{}\" is no object kind ({})", object.kind, kAuthoringKinds));
    entries.push_back({object.name, *kind, std::move(data)});
  }

  // A glTF model: its meshes, materials and pictures, each an object named after its part.
  void AddModel(const std::string& where, const ObjectDescription& object, const Bytes& data,
                std::vector<bundles::BundleEntry>& entries) {
    using Kind = bundles::BundleObjectKind;
    auto model = importer_.Import(data, engine::FilesBeside(src_, object.file));
    if (!model) return Problem(where, fmt::format("\"{}\": {}", object.file, model.Error()));
    // Parts refer to each other by these names, so every name has to be built here. The object's
    // name in front keeps the parts of differently named models apart.
    auto partName = [&](engine::ModelPart::Kind kind, std::size_t index) {
      return object.name + "#" + engine::ModelPartName({kind, index});
    };
    const platform::ImportedModel& imported = model.Value();
    for (std::size_t i = 0; i < imported.meshes.size(); ++i) {
      const std::string name = partName(engine::ModelPart::Kind::Mesh, i);
      auto mesh = engine::MeshFromModel(name, imported.meshes[i]);
      // Entries added before the failure stay in the list, but the reported problem keeps the
      // whole tree from being used.
      if (!mesh) return Problem(where, fmt::format("{}: {}", name, mesh.Error()));
      entries.push_back({name, Kind::Mesh, engine::EncodeMesh(*mesh.Value())});
    }
    for (std::size_t i = 0; i < imported.materials.size(); ++i) {
      const platform::ImportedMaterial& material = imported.materials[i];
      // A negative index means no picture and leaves the texture name empty. Index 2 gives the
      // same name under which the loop over the images below stores image 2.
      const std::string texture = material.baseColorImage < 0
                                      ? std::string()
                                      : partName(engine::ModelPart::Kind::Texture,
                                                 static_cast<std::size_t>(material.baseColorImage));
      const auto& c = material.baseColor;
      const std::string json = engine::WriteMaterialFile(
          engine::kModelShader,
          material.transparent ? engine::kTransparentQueue : engine::Material::kGeometryQueue,
          engine::Color{c[0], c[1], c[2], c[3]}, texture);
      entries.push_back({partName(engine::ModelPart::Kind::Material, i), Kind::Material,
                         Bytes(json.begin(), json.end())});
    }
    for (std::size_t i = 0; i < imported.images.size(); ++i)
      entries.push_back(
          {partName(engine::ModelPart::Kind::Texture, i), Kind::Texture, imported.images[i].bytes});
    // The whole model, for a WholeModel to place: its hierarchy and animations over the parts.
    std::vector<std::string> meshNames, materialNames;
    // Both lists run by mesh index: materialNames[i] is the material that mesh i uses, not
    // material i. If two meshes share material 0, both entries name it. A mesh without a material
    // gets an empty name, which keeps the lists in step.
    for (std::size_t i = 0; i < imported.meshes.size(); ++i) {
      meshNames.push_back(partName(engine::ModelPart::Kind::Mesh, i));
      const int material = imported.meshes[i].material;
      materialNames.push_back(material < 0 ? std::string()
                                           : partName(engine::ModelPart::Kind::Material,
                                                      static_cast<std::size_t>(material)));
    }
    const std::string whole = engine::WriteModelFile(imported, meshNames, materialNames);
    entries.push_back({object.name, Kind::Model, Bytes(whole.begin(), whole.end())});
  }

  void PackNews(const std::string& path) {
    if (const auto news = Document<NewsFile>(path)) CopyPicture(path, news->imagePath);
  }

  // The manifest is itself a bundle with one object, and is written even when no target was
  // packed.
  void PackManifest() {
    const bundles::AssetBundleManifest manifest(manifest_);
    const std::string json = manifest.ToJson();
    auto bundle = bundles::EncodeBundle(std::vector<bundles::BundleEntry>{
        {std::string(bundles::AssetBundleManifest::kObjectName),
         bundles::BundleObjectKind::Manifest, Bytes(json.begin(), json.end())}});
    Write("manifest", paths::ManifestPath(), bundle.Value());
  }

  // Every "<language>.json" of LanguageData, each with its ".version" file, in name order.
  void PackLanguages() {
    // With the error code, a missing LanguageData folder gives an empty loop instead of an
    // exception, so having no languages is no problem here.
    std::error_code ec;
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(src_ / "LanguageData", ec))
      if (entry.path().extension() == ".json") files.insert(entry.path().filename().string());
    for (const std::string& file : files) {
      const std::string path = paths::LanguagePath(file);
      if (const auto bytes = Copy(path, path)) {
        auto data = platform::FromJson<LocalizationData>(AsText(*bytes));
        if (!data.HasRecord())
          Problem(path, data.IsError() ? data.Error() : "the document is empty");
      }
      // The version file is required: Copy reports it when it cannot be read. It is checked even
      // if the language file itself had a problem.
      const std::string versionPath = paths::LanguagePath(VersionFileName(file));
      if (const auto version = Copy(versionPath, versionPath);
          version && !ParseVersion(AsText(*version)))
        Problem(versionPath, "no version number");
    }
  }

  // Videos and sounds that content streams from the server (`Streams/`), copied as they are.
  void PackStreams() {
    // The folder may be missing. Paths are taken relative to the authoring folder, so
    // "Streams/a/b.mp4" keeps its subfolder in the server tree.
    std::error_code ec;
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(src_ / kStreamsFolder, ec))
      if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), src_).generic_string());
    for (const std::string& path : files) Copy(path, path);
  }

  static constexpr const char* kStreamsFolder = "Streams";

  // How to host the tree: its cache policy for object stores and CDNs, and for nginx.
  void PackHosting() {
    // These texts are made in code, so they go straight to Write, which also puts them on the list
    // of packed files.
    const std::string folder = std::string(kHostingFolder) + "/";
    for (const auto& [name, text] : {std::pair{"headers.json", HostingHeadersJson()},
                                     std::pair{"nginx.conf", HostingNginxConf()}})
      Write("hosting", folder + name, Bytes(text.begin(), text.end()));
  }

  fs::path src_;
  fs::path staging_;
  const BundleValidator& validateBundle_;
  platform::OpenCvImageCodec codec_;
  platform::GltfModelImporter importer_;
  // Holds paths as the documents spell them: "a.png" and "./a.png" count as two and are both
  // written, with the same bytes.
  std::set<std::string> copied_;
  std::set<std::string> written_;
  std::vector<bundles::AssetBundleManifest::Entry> manifest_;
  std::vector<std::string> problems_;
};

// Whether `inner` is `outer` or lies below it, once links and "." or ".." are resolved.
bool IsSameOrInside(const fs::path& inner, const fs::path& outer) {
  // weakly_canonical accepts a path whose last parts do not exist yet, such as a new output
  // folder. If it fails, the path is normalized as text, without following links.
  auto resolved = [](const fs::path& path) {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(fs::absolute(path), ec);
    return ec ? fs::absolute(path).lexically_normal() : real;
  };
  const fs::path a = resolved(inner);
  const fs::path b = resolved(outer);
  // Whole components are compared, not characters: "/w/src2" is not inside "/w/src", but
  // "/w/src/out" is, because every component of the outer path found its match.
  auto [end, ignored] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  // A trailing separator leaves an empty last component.
  return end == b.end() || (std::next(end) == b.end() && end->empty());
}

// Why an existing output folder may not be replaced: it holds a file no earlier pack wrote, by
// the list each pack leaves there. Nothing when it holds only what packs wrote.
std::optional<std::string> NotWrittenByPack(const fs::path& out) {
  // Without a list only the list's own name is known, so a folder holding any other file is
  // refused, while an empty one passes.
  std::set<std::string> written = {std::string(kPackedFiles)};
  if (const auto list = platform::ReadTextFile(out / kPackedFiles)) {
    std::istringstream lines(list.Value());
    for (std::string line; std::getline(lines, line);) written.insert(line);
  }
  std::set<std::string> foreign;
  std::error_code ec;
  // An error ends the walk and leads to a refusal below, since files that were not seen could
  // otherwise be deleted.
  for (fs::recursive_directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().lexically_relative(out).generic_string();
    // Folders are passed over because the list names files only. is_directory follows links, so
    // the second test is needed to make a linked folder count as an entry.
    if (!it->is_directory() || it->is_symlink())
      if (!written.contains(name)) foreign.insert(name);
  }
  if (ec) return "cannot be looked through (" + ec.message() + ")";
  if (foreign.empty()) return std::nullopt;
  return fmt::format("holds \"{}\", which pack did not write", *foreign.begin());
}

// Why `out` may not receive the tree packed from `src`; nothing when it may.
std::optional<std::string> OutputRefusal(const fs::path& src, const fs::path& out) {
  // Both directions matter because the output is deleted before the new tree moves in: an output
  // around the authoring folder would take the sources with it, and one inside would mix built
  // files with them.
  if (IsSameOrInside(out, src))
    return fmt::format("{}: is the authoring folder or lies inside it; pack into another folder",
                       out.string());
  if (IsSameOrInside(src, out))
    return fmt::format("{}: the authoring folder lies inside the output folder {}", src.string(),
                       out.string());
  std::error_code ec;
  if (!fs::exists(out, ec)) return std::nullopt;
  if (!fs::is_directory(out, ec))
    return fmt::format("{}: is no folder; not replaced", out.string());
  if (const auto reason = NotWrittenByPack(out))
    return fmt::format("{}: {}; not replaced", out.string(), *reason);
  return std::nullopt;
}

}  // namespace

std::vector<std::string> PackContent(const fs::path& src, const fs::path& out,
                                     const BundleValidator& validateBundle) {
  if (!fs::is_directory(src)) return {fmt::format("{}: no such authoring folder", src.string())};
  if (auto refusal = OutputRefusal(src, out)) return {std::move(*refusal)};

  const fs::path target = fs::absolute(out).lexically_normal();
  // For the output "/srv/tree" and process 42 this is "/srv/.tree.packing-42". Sharing the parent
  // folder lets a plain rename move the tree in, and the process number keeps simultaneous packs
  // apart.
  const fs::path staging =
      target.parent_path() / fmt::format(".{}.packing-{}", target.filename().string(), ::getpid());
  std::error_code ec;
  // Files left here under the same process number would otherwise end up in the new tree.
  fs::remove_all(staging, ec);
  if (!platform::CreateFolder(staging))
    return {fmt::format("{}: cannot be created", staging.string())};

  std::vector<std::string> problems = Packer(src, staging, validateBundle).Run();
  if (problems.empty()) {
    FolderContentSource packed(staging);
    for (std::string& problem : CheckContent(packed, validateBundle))
      problems.push_back("packed tree: " + problem);
  }
  if (problems.empty()) {
    // The old tree has to go first, since a rename cannot replace a folder that still holds files.
    fs::remove_all(target, ec);
    fs::rename(staging, target, ec);
    if (ec)
      problems.push_back(fmt::format("{}: cannot be replaced: {}", target.string(), ec.message()));
  }
  // Cleans up after a problem; after a successful move the staging folder no longer exists and
  // this does nothing.
  fs::remove_all(staging, ec);
  return problems;
}

}  // namespace app
