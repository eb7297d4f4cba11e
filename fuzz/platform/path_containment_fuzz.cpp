// Paths from server documents: an accepted path resolves inside the root, below it.
#include <unistd.h>

#include <filesystem>

#include "fuzz_input.h"
#include "platform/storage/path_containment.h"

namespace {

// A root with a folder, a file and links that lead inside and out, made once per run.
const std::filesystem::path& Root() {
  static const std::filesystem::path root = [] {
    namespace fs = std::filesystem;
    const fs::path made =
        fs::temp_directory_path() / ("orvanta-fuzz-root-" + std::to_string(::getpid()));
    fs::create_directories(made / "Images/Targets");
    fs::create_directories(made.parent_path() / "outside");
    std::error_code ignored;
    fs::create_directory_symlink("Images", made / "inner", ignored);
    fs::create_directory_symlink("../outside", made / "outer", ignored);
    fs::create_directory_symlink("/", made / "top", ignored);
    return fs::canonical(made);
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto resolved = platform::ResolveInside(Root(), fuzz::AsText(data, size));
  if (!resolved) return 0;
  const std::filesystem::path normal = resolved->lexically_normal();
  const auto relative = normal.lexically_relative(Root());
  fuzz::Require(!relative.empty() && *relative.begin() != ".." && relative != ".",
                "an accepted path lies below the root");
  // Links are followed: where the path really leads must be inside the root too.
  std::error_code error;
  const auto real = std::filesystem::weakly_canonical(normal, error);
  if (!error) {
    const auto realRelative = real.lexically_relative(Root());
    fuzz::Require(!realRelative.empty() && *realRelative.begin() != "..",
                  "an accepted path stays inside through links");
  }
  return 0;
}
