/*
 * Walks a content server's tree from its init file along the references a device would follow, and
 * collects a line for each problem. The init file leads to datasets, their pictures, targets and
 * bundles, and to the news; the language files are probed by name. The manifest is fetched once,
 * before the datasets, because bundle checks look up their keys and hashes in it. A step that
 * fails reports its problem and returns nothing, so its dependants are skipped while unrelated
 * checks go on.
 */
#include "app/content_tools/content_checker.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <set>

#include "app/content_tools/content_paths.h"
#include "app/target_rate_command.h"
#include "backends/codec/opencv_image_codec.h"
#include "backends/tracking/target_description.h"
#include "backends/tracking/target_rating.h"
#include "content_store/bundles/asset_bundle_manifest.h"
#include "content_store/bundles/bundle_format.h"
#include "content_store/records/address_path.h"
#include "content_store/records/data_set_info.h"
#include "content_store/records/init_file.h"
#include "content_store/records/news_file.h"
#include "content_store/records/scene_utilities.h"
#include "content_store/records/target_description_path.h"
#include "localization/language_files.h"
#include "localization/localization_data.h"
#include "platform/json/json_mapper.h"

namespace app {
namespace {

namespace paths = content_paths;
using Orvanta::SceneManagement::DataSetInfo;
using Orvanta::SceneManagement::InitFile;
using Orvanta::SceneManagement::NewsFile;

// A view into `bytes`, without a copy: the vector must outlive it.
std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Settings-store keys the registry uses itself; a dataset of that name would overwrite them.
constexpr std::array<std::string_view, 4> kRegistryKeys = {"AssetBundlesManager", "DatasetManager",
                                                           "InitFile", "NewsFile"};

// Holds the state of a single run. Run moves the problem list out, so an object serves for one
// check.
class Checker {
 public:
  Checker(ContentSource& source, const BundleValidator& validateBundle,
          std::vector<std::string>* warnings, std::vector<std::string>* ratings)
      : source_(source), validateBundle_(validateBundle), warnings_(warnings), ratings_(ratings) {}

  std::vector<std::string> Run() {
    const auto init = Document<InitFile>(std::string(paths::kInitFile));
    // Without the init file there are no names to follow, so its problem is the only one returned.
    if (!init) return std::move(problems_);
    CheckInitFile(*init);
    // Must precede the datasets: CheckBundle takes an empty manifest_ as one already reported.
    manifest_ = Manifest();
    for (const std::string& name : init->pathsToAllDatasets) CheckDataset(name);
    if (!init->pathToNewsFile.empty()) CheckNews(init->pathToNewsFile);
    CheckLanguages();
    return std::move(problems_);
  }

 private:
  // Multi-line texts (a template's errors) become one line.
  void Problem(std::string_view where, std::string_view what) {
    std::string line = fmt::format("{}: {}", where, what);
    // "a\nb" becomes "a; b". The replacement contains no line break, so the loop ends.
    for (std::size_t at; (at = line.find('\n')) != std::string::npos;) line.replace(at, 1, "; ");
    problems_.push_back(std::move(line));
  }
  void WarnIfEncoded(std::string_view where, std::string_view what, std::string_view path) {
    // Such a path still works once it is encoded, so this is a warning and not a problem; without
    // a warnings list nothing is recorded.
    if (warnings_ && Orvanta::SceneManagement::NeedsAddressEncoding(path))
      warnings_->push_back(
          fmt::format("{}: {} \"{}\" needs percent-encoding in addresses (as \"{}\")", where, what,
                      path, Orvanta::SceneManagement::EncodeAddressPath(path)));
  }
  // Reports the problem for a step that then has no result.
  std::nullopt_t NoResult(std::string_view where, std::string_view what) {
    // Lets a function returning any optional type report and leave in one statement.
    Problem(where, what);
    return std::nullopt;
  }

  // The file's bytes, or nothing after a problem was reported for it.
  std::optional<std::vector<std::uint8_t>> Fetch(std::string_view where, const std::string& path,
                                                 std::string_view what,
                                                 platform::WebPurpose purpose) {
    // A missing file and a failed transfer are worded differently, since the first is a fault of
    // the tree and the second may lie in the connection.
    FetchResult fetched = source_.Fetch(path, purpose);
    if (fetched.status == FetchResult::Status::Found) return std::move(fetched.bytes);
    Problem(where, fmt::format("{} \"{}\" {} ({})", what, path,
                               fetched.status == FetchResult::Status::Missing ? "is missing"
                                                                              : "cannot be fetched",
                               fetched.error));
    return std::nullopt;
  }

  // Fetches and parses a JSON document. `where` names the file that refers to it: a failed fetch
  // is reported there, but a parse error under the document's own path. Without `where`, both go
  // under the path.
  template <class T>
  std::optional<T> Document(const std::string& path, std::string_view where = {}) {
    const auto bytes =
        Fetch(where.empty() ? path : where, path, "document", platform::WebPurpose::Document);
    if (!bytes) return std::nullopt;
    auto record = platform::FromJson<T>(AsText(*bytes));
    // A malformed document and an empty one are told apart, and both are problems here.
    if (record.IsError())
      Problem(path, record.Error());
    else if (record.IsNoRecord())
      Problem(path, "the document is empty");
    return std::move(record).TakeRecord();
  }

  // A path both fetched from the server and stored under the same path on the device.
  bool CheckPath(std::string_view where, std::string_view what, std::string_view path) {
    // The encoding warning comes first, so it is given even for a path that is then refused.
    WarnIfEncoded(where, what, path);
    if (paths::StaysInside(path)) return true;
    Problem(where, fmt::format("{} \"{}\" leads out of the server tree and the device folder", what,
                               path));
    return false;
  }

  // A target's picture is also rated for how well it will track, when ratings are asked for.
  void CheckPicture(std::string_view where, std::string_view what, const std::string& path,
                    bool target = false) {
    // An empty path is a problem here; callers with an optional picture test for that before
    // calling.
    if (path.empty()) return Problem(where, fmt::format("{} has no path", what));
    if (!CheckPath(where, what, path)) return;
    const auto bytes = Fetch(where, path, what, platform::WebPurpose::Picture);
    if (!bytes) return;
    // Decoding the whole picture, and not judging by its name, proves that it can be used.
    const auto picture = codec_.Decode(*bytes);
    if (!picture)
      return Problem(where, fmt::format("{} \"{}\" is no PNG or JPEG picture", what, path));
    // Rating needs extra work on the pixels, so it is skipped for pictures that are not targets
    // and when no ratings were asked for.
    if (!target || !ratings_) return;
    const platform::Image& image = picture.Value();
    // Wraps the decoded pixels without copying them, so `picture` must stay alive while the rating
    // is computed. The cast is needed because cv::Mat's constructor takes a non-const pointer.
    const cv::Mat rgba(image.height, image.width, CV_8UC4,
                       const_cast<std::uint8_t*>(image.rgba.data()));
    ratings_->push_back(
        fmt::format("{}: {} \"{}\" tracks {}", where, what, path,
                    DescribeRating(platform::RateTarget(platform::TargetFeatures::Compute(rgba)))));
  }

  // A picture, or a target description compiled from one.
  void CheckTargetImage(std::string_view where, const std::string& path) {
    // The path alone decides which kind it is. Only pictures are rated; a description is just read
    // to see that it parses.
    if (!Orvanta::SceneManagement::IsTargetDescriptionPath(path))
      return CheckPicture(where, "picture", path, true);
    if (!CheckPath(where, "target description", path)) return;
    const auto bytes = Fetch(where, path, "target description", platform::WebPurpose::Picture);
    if (!bytes) return;
    if (auto description = platform::TargetDescription::Read(*bytes); !description)
      Problem(where, fmt::format("target description \"{}\": {}", path, description.Error()));
  }

  void CheckInitFile(const InitFile& init) {
    const std::string where(paths::kInitFile);
    // A parsed value of zero counts as unreadable. An empty minVersion is accepted and means no
    // check here.
    if (!init.minVersion.empty() &&
        Orvanta::SceneManagement::SceneUtilities::VersionStringToFloat(init.minVersion) == 0.0f)
      Problem(where, fmt::format("minVersion \"{}\" does not read as a version", init.minVersion));
    if (init.pathsToAllDatasets.empty()) Problem(where, "pathsToAllDatasets names no dataset");
    // The loaded datasets must be a subset of all datasets: with all = {A, B} and loaded = {A, C},
    // C is reported.
    for (const std::string& loaded : init.pathsToLoadedDatasets)
      if (std::ranges::find(init.pathsToAllDatasets, loaded) == init.pathsToAllDatasets.end())
        Problem(where,
                fmt::format("loaded dataset \"{}\" is not among pathsToAllDatasets", loaded));
    // These names only add a problem; Run still checks the dataset itself afterwards.
    for (const std::string& name : init.pathsToAllDatasets)
      if (std::ranges::find(kRegistryKeys, name) != kRegistryKeys.end())
        Problem(where,
                fmt::format("dataset name \"{}\" is a key the registry keeps its own records under",
                            name));
  }

  std::optional<bundles::AssetBundleManifest> Manifest() {
    const std::string path = paths::ManifestPath();
    const auto bytes = Fetch(path, path, "manifest bundle", platform::WebPurpose::Bundle);
    if (!bytes) return std::nullopt;
    // The decoder takes shared ownership of the bytes, so they are copied into a shared vector.
    auto contents =
        bundles::DecodeBundle(std::make_shared<const std::vector<std::uint8_t>>(*bytes));
    if (!contents) return NoResult(path, contents.Error());
    const auto* object = contents.Value().Find(bundles::AssetBundleManifest::kObjectName);
    // Both the name and the kind must match; another kind of object under the manifest's name is
    // refused.
    if (!object || object->kind != bundles::BundleObjectKind::Manifest)
      return NoResult(path, "the bundle holds no manifest object \"AssetBundleManifest\"");
    const auto data = contents.Value().DataOf(*object);
    auto manifest = bundles::AssetBundleManifest::FromJson(
        {reinterpret_cast<const char*>(data.data()), data.size()});
    if (!manifest) return NoResult(path, manifest.Error());
    return std::move(manifest).Value();
  }

  void CheckDataset(const std::string& name) {
    const std::string path = paths::DatasetDocument(name);
    // A name such as "a/b" would point into a subfolder. It is refused before anything is fetched,
    // and nothing more of that dataset is checked.
    if (name.empty() || name.find('/') != std::string::npos || !paths::StaysInside(path))
      return Problem(paths::kInitFile,
                     fmt::format("dataset name \"{}\" is no plain file name", name));
    WarnIfEncoded(paths::kInitFile, "dataset name", name);
    const auto info = Document<DataSetInfo>(path, paths::kInitFile);
    if (!info) return;
    if (info->datasetName.empty()) Problem(path, "datasetName is empty");
    // The title becomes a file name on the device, so neither kind of slash may occur in it, and
    // the resulting path must stay inside.
    if (info->title.empty() || info->title.find('/') != std::string::npos ||
        info->title.find('\\') != std::string::npos ||
        !paths::StaysInside("StreamingAssets/Images/" + info->title + ".png"))
      Problem(path, fmt::format("title \"{}\" cannot name the module picture on the device",
                                info->title));
    // Unlike the news picture, this one is required: an empty path is reported.
    CheckPicture(path, "module picture", info->imagePath);
    if (info->dataset.targets.empty()) Problem(path, "the dataset has no targets");
    for (const auto& target : info->dataset.targets) {
      // Carries the document and the target's name into the problems of its pictures and its
      // bundle.
      const std::string where = fmt::format("{}: target \"{}\"", path, target.name);
      if (target.name.empty()) Problem(where, "the target has no name");
      if (target.images.empty()) Problem(where, "the target has no pictures");
      for (const auto& image : target.images) CheckTargetImage(where, image.path);
      // The key is built from the document's own datasetName, not from the name in the init file
      // under which the document was found.
      CheckBundle(where, paths::BundleKey(info->datasetName, target.name));
    }
  }

  void CheckBundle(std::string_view where, const std::string& key) {
    WarnIfEncoded(where, "bundle key", key);
    if (!manifest_) return;  // reported once already
    // A key outside the manifest has no hash to compare, so the bundle is not fetched at all.
    if (!manifest_->Contains(key))
      return Problem(where, fmt::format("bundle \"{}\" is not in the manifest", key));
    const std::string path = paths::BundlePath(key);
    const auto bytes = Fetch(where, path, "bundle", platform::WebPurpose::Bundle);
    if (!bytes) return;
    // A mismatch does not end the check: the bundle is still decoded and validated, so that
    // problems in its contents show in the same run.
    if (bundles::VersionHash::Of(*bytes) != manifest_->GetAssetBundleHash(key))
      Problem(
          path,
          "the bundle does not match its version hash in the manifest (a stale manifest keeps old "
          "versions in the devices' caches)");
    auto contents =
        bundles::DecodeBundle(std::make_shared<const std::vector<std::uint8_t>>(*bytes));
    if (!contents) return Problem(path, contents.Error());
    // The key serves as the bundle's name inside the validator's messages; the server path is put
    // in front of them.
    for (const std::string& problem : validateBundle_(contents.Value(), key))
      Problem(path, problem);
  }

  void CheckNews(const std::string& path) {
    // The path comes from the init file, so problems with it are reported there. Problems with the
    // picture are reported under the news file.
    if (!CheckPath(paths::kInitFile, "pathToNewsFile", path)) return;
    const auto news = Document<NewsFile>(path, paths::kInitFile);
    // A news file without a picture is accepted.
    if (news && !news->imagePath.empty()) CheckPicture(path, "news picture", news->imagePath);
  }

  // The application asks for the file of the device's language, so every language is tried.
  void CheckLanguages() {
    // Relies on the enum's values running from 0 without gaps, with Unknown after the last real
    // language.
    for (int i = 0; i < static_cast<int>(platform::SystemLanguage::Unknown); ++i) {
      const std::string file = LanguageFileName(static_cast<platform::SystemLanguage>(i));
      const std::string path = paths::LanguagePath(file);
      const std::string versionPath = paths::LanguagePath(VersionFileName(file));
      FetchResult language = source_.Fetch(path, platform::WebPurpose::Document);
      FetchResult version = source_.Fetch(versionPath, platform::WebPurpose::Document);
      // Both files missing means the language is not offered, which is no problem. If just one is
      // missing, or either cannot be reached, the checks below report it.
      if (language.status == FetchResult::Status::Missing &&
          version.status == FetchResult::Status::Missing)
        continue;
      if (language.status != FetchResult::Status::Found) {
        Problem(path, fmt::format("the language file is {} ({})",
                                  language.status == FetchResult::Status::Missing ? "missing"
                                                                                  : "unreachable",
                                  language.error));
      } else if (auto data = platform::FromJson<LocalizationData>(AsText(language.bytes));
                 data.IsError()) {
        Problem(path, data.Error());
      } else if (!data.HasRecord()) {
        // `data` from the condition above is still in scope in this branch.
        Problem(path, "the document is empty");
      }
      // Independent of the language file's result, so one language can give two problems: a
      // malformed text and a bad version.
      if (version.status != FetchResult::Status::Found)
        Problem(
            versionPath,
            fmt::format("the version file is {} ({})",
                        version.status == FetchResult::Status::Missing ? "missing" : "unreachable",
                        version.error));
      else if (!ParseVersion(AsText(version.bytes)))
        Problem(versionPath, fmt::format("\"{}\" is no version number", AsText(version.bytes)));
    }
  }

  // The source and the validator are held by reference and must outlive the checker.
  ContentSource& source_;
  const BundleValidator& validateBundle_;
  // Either list may be null, which means that the caller does not want those lines.
  std::vector<std::string>* warnings_;
  std::vector<std::string>* ratings_;
  platform::OpenCvImageCodec codec_;
  // Empty until Run has fetched it, and it stays empty when the manifest cannot be used.
  std::optional<bundles::AssetBundleManifest> manifest_;
  std::vector<std::string> problems_;
};

}  // namespace

// Makes a new checker per call, so no problems or manifest carry over from an earlier one. The
// checker ends with this statement, within the lifetime of the referenced arguments.
std::vector<std::string> CheckContent(ContentSource& source, const BundleValidator& validateBundle,
                                      std::vector<std::string>* warnings,
                                      std::vector<std::string>* ratings) {
  return Checker(source, validateBundle, warnings, ratings).Run();
}

}  // namespace app
