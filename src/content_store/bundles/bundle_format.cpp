/*
 * Writes and reads the bundle file: a signature, the format version, a digest, then the object
 * count and each object's kind, name and data. Numbers are stored lowest byte first. DecodeBundle
 * checks the digest before it walks the objects, and records where each one's data lies in the
 * shared file bytes instead of copying it. The writer and the reader spell out the same field
 * widths separately, so a change of layout must be made in both.
 */
#include "content_store/bundles/bundle_format.h"

#include <algorithm>
#include <array>
#include <set>

namespace bundles {
namespace {

using Bytes = std::vector<std::uint8_t>;
using platform::Result;

// The digest follows the signature and the 4-byte version, so 12 holds only for a signature of 8
// bytes. The body then starts at 28, and the header size of 32 includes the object count.
constexpr std::size_t kDigestOffset = 12;
constexpr std::size_t kBodyOffset = kDigestOffset + 16;
constexpr std::size_t kHeaderSize = kBodyOffset + 4;

// Serves the lookup in both directions. A new kind needs an entry here, and DecodeBundle's upper
// bound must cover it.
constexpr std::array<std::pair<BundleObjectKind, std::string_view>, 11> kKindNames = {{
    {BundleObjectKind::Template, "template"},
    {BundleObjectKind::Texture, "texture"},
    {BundleObjectKind::Video, "video"},
    {BundleObjectKind::Audio, "audio"},
    {BundleObjectKind::Text, "text"},
    {BundleObjectKind::Manifest, "manifest"},
    {BundleObjectKind::Mesh, "mesh"},
    {BundleObjectKind::Material, "material"},
    {BundleObjectKind::Sprite, "sprite"},
    {BundleObjectKind::Font, "font"},
    {BundleObjectKind::Model, "model"},
}};

// Writes the lowest byte first: 0x0102 in 4 bytes becomes 02 01 00 00. Bits above the given width
// are dropped.
void PutNumber(Bytes& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads forward through the body; every read checks that its bytes are there.
class Reader {
 public:
  // The position must not lie past the end, or remaining() would wrap round to a huge number.
  Reader(std::span<const std::uint8_t> bytes, std::size_t position)
      : bytes_(bytes), position_(position) {}

  // With too few bytes left it gives nothing and leaves the position where it was.
  std::optional<std::uint64_t> Number(int bytes) {
    if (remaining() < static_cast<std::size_t>(bytes)) return std::nullopt;
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
      value |= static_cast<std::uint64_t>(bytes_[position_ + i]) << (8 * i);
    position_ += bytes;
    return value;
  }
  bool Skip(std::uint64_t count) {
    // Compares with what is left instead of adding to the position first, so a huge count from a
    // file cannot overflow.
    if (remaining() < count) return false;
    position_ += count;
    return true;
  }
  std::size_t position() const { return position_; }
  std::size_t remaining() const { return bytes_.size() - position_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_;
};

}  // namespace

std::string_view KindName(BundleObjectKind kind) {
  for (const auto& [k, name] : kKindNames)
    if (k == kind) return name;
  return "unknown";
}

std::optional<BundleObjectKind> KindFromName(std::string_view name) {
  for (const auto& [kind, text] : kKindNames)
    if (text == name) return kind;
  return std::nullopt;
}

// The pointer leads into this object's own list, so it must not outlive these contents.
const BundleContents::Object* BundleContents::Find(std::string_view name) const {
  auto found = std::ranges::find(objects_, name, &Object::name);
  return found == objects_.end() ? nullptr : &*found;
}

Result<Bytes> EncodeBundle(std::span<const BundleEntry> entries) {
  std::set<std::string_view> names;
  for (const BundleEntry& entry : entries) {
    if (entry.name.empty()) return Result<Bytes>::Failure("an object without a name");
    if (!names.insert(entry.name).second)
      return Result<Bytes>::Failure("two objects named \"" + entry.name + "\"");
  }
  Bytes out(kBundleSignature.begin(), kBundleSignature.end());
  PutNumber(out, kBundleFormatVersion, 4);
  // Grows the file from 12 to 28 bytes with zeros, holding the digest's place until the body is
  // complete.
  out.resize(kBodyOffset);  // the digest, filled in last
  PutNumber(out, entries.size(), 4);
  for (const BundleEntry& entry : entries) {
    PutNumber(out, static_cast<std::uint8_t>(entry.kind), 1);
    PutNumber(out, entry.name.size(), 4);
    out.insert(out.end(), entry.name.begin(), entry.name.end());
    PutNumber(out, entry.data.size(), 8);
    out.insert(out.end(), entry.data.begin(), entry.data.end());
  }
  // Covers everything from the object count on, but not the signature or the version, which
  // DecodeBundle checks by themselves.
  const VersionHash digest = VersionHash::Of(std::span(out).subspan(kBodyOffset));
  Bytes digestBytes;
  PutNumber(digestBytes, digest.high(), 8);
  PutNumber(digestBytes, digest.low(), 8);
  std::ranges::copy(digestBytes, out.begin() + kDigestOffset);
  return Result<Bytes>::Success(std::move(out));
}

Result<BundleContents> DecodeBundle(std::shared_ptr<const Bytes> file) {
  using R = Result<BundleContents>;
  const std::span<const std::uint8_t> bytes(*file);
  if (bytes.size() < kBundleSignature.size() ||
      !std::equal(kBundleSignature.begin(), kBundleSignature.end(), bytes.begin()))
    return R::Failure("not a content bundle (no bundle signature)");
  // From here on the header and the count are known to be there, which is why their reads below
  // are used without a test.
  if (bytes.size() < kHeaderSize)
    return R::Failure("truncated bundle (" + std::to_string(bytes.size()) + " bytes)");

  Reader header(bytes, kBundleSignature.size());
  const std::uint64_t version = *header.Number(4);
  if (version != kBundleFormatVersion)
    return R::Failure("bundle format version " + std::to_string(version) + " is not supported");
  const std::uint64_t high = *header.Number(8);
  const std::uint64_t low = *header.Number(8);
  if (VersionHash::Of(bytes.subspan(kBodyOffset)) != VersionHash(high, low))
    return R::Failure("damaged or truncated bundle (its digest does not match its content)");

  // The digest matched, so what follows was written by EncodeBundle; the checks below guard
  // against a file made by hand that merely carries a correct digest.
  Reader body(bytes, kBodyOffset);
  // Only limits the loop and reserves no memory, so a count that is too high ends in a failed
  // read.
  const std::uint64_t count = *body.Number(4);
  std::vector<BundleContents::Object> objects;
  std::set<std::string, std::less<>> names;
  for (std::uint64_t i = 0; i < count; ++i) {
    const auto kind = body.Number(1);
    const auto nameSize = body.Number(4);
    if (!kind || !nameSize || body.remaining() < *nameSize)
      return R::Failure("malformed bundle object table");
    std::string name(reinterpret_cast<const char*>(bytes.data() + body.position()), *nameSize);
    body.Skip(*nameSize);
    const auto dataSize = body.Number(8);
    // Taken before the data is skipped, so it points at the first data byte. For a first object
    // with a 3-byte name that is 32 + 1 + 4 + 3 + 8 = 48.
    const std::size_t offset = body.position();
    if (!dataSize || !body.Skip(*dataSize))
      return R::Failure("malformed bundle object \"" + name + "\"");
    // Relies on Model having the highest value of the kinds; the cast below is valid only after
    // this test.
    if (*kind < 1 || *kind > static_cast<std::uint8_t>(BundleObjectKind::Model))
      return R::Failure("bundle object \"" + name + "\" is of unknown kind " +
                        std::to_string(*kind));
    if (name.empty() || !names.insert(name).second)
      return R::Failure("bundle object names must be unique and not empty");
    objects.push_back({std::move(name), static_cast<BundleObjectKind>(*kind), offset, *dataSize});
  }
  if (body.remaining() != 0) return R::Failure("malformed bundle (bytes after the last object)");
  return R::Success(BundleContents(std::move(file), VersionHash(high, low), std::move(objects)));
}

}  // namespace bundles
