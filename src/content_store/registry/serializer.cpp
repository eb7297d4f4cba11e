/*
 * Carries serialized bytes to and from Base64 text and files. Decoding reports failure through its
 * Result, whereas reading a file logs the reason and returns nothing, so its callers see only
 * whether bytes came back.
 */
#include "content_store/registry/serializer.h"

#include "platform/codec/base64.h"
#include "platform/log.h"
#include "platform/storage/file_system.h"

namespace Orvanta::SceneManagement {

std::string Serializer::EncodeText(const std::vector<std::uint8_t>& bytes) {
  return platform::EncodeBase64(bytes);
}

platform::Result<std::vector<std::uint8_t>> Serializer::DecodeText(std::string_view text) {
  platform::Result<std::vector<std::uint8_t>> bytes = platform::DecodeBase64(text);
  // Adds context to the decoder's reason, which alone would not say that stored text was at fault.
  if (!bytes)
    return platform::Result<std::vector<std::uint8_t>>::Failure("The stored text is not Base64: " +
                                                                bytes.Error());
  return bytes;
}

bool Serializer::WriteBytes(const std::filesystem::path& filename,
                            std::span<const std::uint8_t> bytes) {
  return platform::WriteFileBytes(filename, bytes);
}

std::optional<std::vector<std::uint8_t>> Serializer::ReadBytes(
    const std::filesystem::path& filename) {
  // A file that does not exist is an ordinary case and is not logged; only a failed read is,
  // though both give nullopt.
  if (!platform::FileExists(filename)) return std::nullopt;
  platform::Result<platform::Bytes> bytes = platform::ReadFileBytes(filename);
  if (!bytes) {
    LogLoadFailure(filename, bytes.Error());
    return std::nullopt;
  }
  // Moves the bytes out of the result instead of copying them.
  return std::move(bytes).Value();
}

void Serializer::LogLoadFailure(const std::filesystem::path& filename, const std::string& reason) {
  platform::Log::Error("Could not load " + filename.string() + ": " + reason);
}

}  // namespace Orvanta::SceneManagement
