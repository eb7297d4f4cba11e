#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/all_types.h"
#include "app/content_tools/bundle_validator.h"
#include "app/content_tools/content_packer.h"
#include "engine/reflection/type_registry.h"
#include "platform/storage/file_system.h"
#include "support/source_dir.h"
#include "support/temporary_folder.h"

namespace app::testing_content {

using testing_support::SourceDir;

inline std::filesystem::path SampleAuthoringFolder() {
  return SourceDir() / "examples" / "sample-content";
}

inline std::filesystem::path ShippedAssetsFolder() { return SourceDir() / "assets"; }

// The sample's templates use render and physics components, the content loader's video anchor
// and the media on targets: every type the application knows.
inline BundleValidator SampleValidator() {
  RegisterAllTypes();
  return EngineBundleValidator(ShippedAssetsFolder());
}

// Every file of a tree by its path under the root, with its bytes.
inline std::map<std::string, std::vector<std::uint8_t>> TreeFiles(
    const std::filesystem::path& root) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), root).generic_string()] =
          platform::ReadFileBytes(entry.path()).Value();
  return files;
}

// The sample, packed once for the test.
class PackedSample : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto problems = PackContent(SampleAuthoringFolder(), tree(), validator);
    for (const auto& problem : problems) ADD_FAILURE() << problem;
    ASSERT_TRUE(problems.empty());
  }
  std::filesystem::path tree() const { return folder / "tree"; }
  // The server block of the packed tree's hosting/nginx.conf, listening as `listen` says
  // (nginx's listen directive and what goes with it) and serving the tree where it lies.
  std::string GeneratedServerBlock(const std::string& listen) const {
    std::string block = platform::ReadTextFile(tree() / "hosting" / "nginx.conf").Value();
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"listen 8080;", listen},
                                   {"root /srv/content;", "root " + tree().string() + ";"}}) {
      const auto at = block.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) block.replace(at, from.size(), to);
    }
    return block;
  }

  testing_support::TemporaryFolder folder;
  BundleValidator validator = SampleValidator();
};

}  // namespace app::testing_content
