/*
 * Carries out two terminal commands on a bundle file: one prints what it holds, the other unpacks
 * it. Both load the whole file through ReadBundle before they look at an object. Unpacking then
 * turns each object's name into a relative path, completes it with an extension found from the
 * kind and the first bytes, and writes the data there. Results go to standard output and errors to
 * standard error.
 */
#include "app/bundle_commands.h"

#include <fmt/format.h>

#include <iostream>
#include <optional>

#include "app/exit_status.h"
#include "content_store/bundles/bundle_format.h"
#include "platform/storage/file_system.h"

namespace app {
namespace {

int Fail(const char* command, const std::string& message) {
  std::cerr << "orvanta bundle " << command << ": " << message << "\n";
  return exit_status::kFailed;
}

// A decoding error gets the file name put before it here, while a reading error is passed on as it
// came. The decoder receives the bytes in a shared, constant buffer, so it can keep them after
// this function's locals are gone.
platform::Result<bundles::BundleContents> ReadBundle(const std::filesystem::path& file) {
  auto bytes = platform::ReadFileBytes(file);
  if (!bytes) return platform::Result<bundles::BundleContents>::Failure(bytes.Error());
  auto decoded = bundles::DecodeBundle(
      std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes).Value()));
  if (!decoded)
    return platform::Result<bundles::BundleContents>::Failure(file.string() + ": " +
                                                              decoded.Error());
  return decoded;
}

// What a file of this kind is called; pictures and sounds by their first bytes.
std::string_view ExtensionFor(const bundles::BundleContents::Object& object,
                              std::span<const std::uint8_t> data) {
  // The length is tested first, so data shorter than the magic, or empty, gives false and is not
  // read past its end. The cast to unsigned matters for bytes above 0x7F: where char is signed,
  // \x89 would be negative and never equal the data's 137.
  const auto startsWith = [&](std::string_view magic, std::size_t at = 0) {
    return data.size() >= at + magic.size() &&
           std::equal(magic.begin(), magic.end(), data.begin() + at,
                      [](char m, std::uint8_t d) { return static_cast<std::uint8_t>(m) == d; });
  };
  using Kind = bundles::BundleObjectKind;
  switch (object.kind) {
    case Kind::Template:
    case Kind::Manifest:
    case Kind::Material:
    case Kind::Sprite:
    case Kind::Model:
      return ".json";
    case Kind::Text:
      return ".txt";
    case Kind::Mesh:
      return ".mesh";
    case Kind::Font:
      return startsWith("OTTO") ? ".otf" : ".ttf";
    case Kind::Texture:
      return startsWith("\x89PNG") ? ".png" : ".jpg";
    case Kind::Audio:
      return startsWith("RIFF") ? ".wav" : startsWith("OggS") ? ".ogg" : ".mp3";
    case Kind::Video:
      // The mark is looked for from the fifth byte on, so it needs at least 8 bytes of data. A
      // video that matches neither form gets no extension, while pictures and sounds fall back to
      // a default one.
      return startsWith("ftyp", 4) ? ".mp4" : startsWith("\x1A\x45\xDF\xA3") ? ".webm" : "";
  }
  return "";
}

// The object's name as a path inside the output folder, or nothing when it would climb out
// of it or name no file.
std::optional<std::filesystem::path> PathInside(std::string_view name) {
  std::filesystem::path path;
  std::size_t start = 0;
  // The bound includes the size itself so that an empty last part is seen: for "a/" the second
  // round starts at 2, finds an empty part and refuses the name. An empty name is refused
  // likewise. For "a/b" the start goes 0, 2, 4 and the loop ends.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string_view::npos)
      return std::nullopt;
    path /= std::string(part);
    start = end + 1;
  }
  return path;
}

}  // namespace

int BundleListCommand(const std::filesystem::path& file) {
  auto bundle = ReadBundle(file);
  if (!bundle) return Fail("list", bundle.Error());
  const auto& objects = bundle.Value().objects();
  std::cout << fmt::format("{}: {} object{}, digest {}\n", file.string(), objects.size(),
                           objects.size() == 1 ? "" : "s", bundle.Value().digest().ToString());
  for (const auto& object : objects)
    std::cout << fmt::format("  {:<9} {:>10}  {}\n", bundles::KindName(object.kind), object.size,
                             object.name);
  return exit_status::kOk;
}

int BundleExtractCommand(const std::filesystem::path& file, const std::filesystem::path& out) {
  auto bundle = ReadBundle(file);
  if (!bundle) return Fail("extract", bundle.Error());
  int refused = 0, written = 0;
  for (const auto& object : bundle.Value().objects()) {
    const auto data = bundle.Value().DataOf(object);
    auto relative = PathInside(object.name);
    if (!relative) {
      std::cerr << fmt::format(
          "orvanta bundle extract: object \"{}\" has a name that is no path "
          "inside {}; not written\n",
          object.name, out.string());
      ++refused;
      continue;
    }
    // The += appends to the file name, where /= would start a new folder level. A name such as
    // "page.v2" already counts as having an extension and stays as it is.
    if (!relative->has_extension()) *relative += std::string(ExtensionFor(object, data));
    const std::filesystem::path target = out / *relative;
    // A failed write ends the command at once and leaves the files written so far in place, unlike
    // a refused name, which is only skipped and counted.
    if (!platform::CreateFolder(target.parent_path()) || !platform::WriteFileBytes(target, data))
      return Fail("extract", "cannot write " + target.string());
    ++written;
  }
  std::cout << fmt::format("{} object{} written into {}\n", written, written == 1 ? "" : "s",
                           out.string());
  return refused == 0 ? exit_status::kOk : exit_status::kFailed;
}

}  // namespace app
