/*
 * Builds a folder tree with symbolic links on disk and checks which inputs ResolveInside accepts
 * and what path it returns for them. The fixture makes a fresh tree for each test. The table test
 * also holds IsInside to the same verdict as ResolveInside, and a second test covers a folder
 * written with a trailing slash and one that is absent.
 */
#include "platform/storage/path_containment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "support/temporary_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// root/inside is the folder under test; root/outside and root/inside_sibling lie beside it.
class ResolveInsideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(inside / "real" / "deep");
    fs::create_directories(root / "outside");
    fs::create_directories(root / "inside_sibling");
    std::ofstream(inside / "file.txt") << "x";
    fs::create_directory_symlink(inside / "real", inside / "link_in");
    fs::create_directory_symlink("real", inside / "link_in_relative");
    // A relative target is read from the folder holding the link, so this one climbs to root and
    // returns to inside/real. Refusing every ".." in a link target would break this case.
    fs::create_directory_symlink("../inside/real", inside / "link_back_in");
    fs::create_directory_symlink("real/deep", inside / "link_deep");
    fs::create_directory_symlink(root / "outside", inside / "link_out");
    fs::create_directory_symlink("../outside", inside / "link_out_relative");
    // The target is never created, so the link has to be judged by where it points, not by what
    // exists there.
    fs::create_symlink(root / "outside" / "missing", inside / "link_dangling_out");
    // The sibling's path begins with the same characters as root/inside, so a plain string prefix
    // test would wrongly accept it.
    fs::create_directory_symlink("../inside_sibling", inside / "link_sibling");
    // Each link names the other, so following them never reaches an end and the path must be
    // refused.
    fs::create_symlink("loop_b", inside / "loop_a");
    fs::create_symlink("loop_a", inside / "loop_b");
  }

  testing_support::TemporaryFolder temporary;
  // Members are initialised in declaration order: temporary must stay above root, and root above
  // inside.
  fs::path root = temporary.path();
  fs::path inside = root / "inside";
};

struct ContainmentCase {
  std::string input;
  std::optional<std::string> expected;  // relative to the folder; nullopt when refused
};

TEST_F(ResolveInsideTest, FollowsPathsAsTheKernelWouldAndRefusesThoseThatLeave) {
  // Names need not exist on disk, but a regular file cannot act as a folder, hence file.txt/x. In
  // link_deep/../x the link is followed first, to real/deep, and ".." then gives real, so the
  // result is real/x; cancelling the text link_deep/.. would give x.
  const ContainmentCase cases[] = {
      {"images/a.png", "images/a.png"},
      {"a/./b", "a/b"},
      {"a//b", "a/b"},
      {"./a", "a"},
      {"a/", "a"},
      {"a/../b", "b"},
      {"real/deep/../../x", "x"},
      {"~", "~"},
      {"~/x", "~/x"},
      {"a\\..\\..\\x", "a\\..\\..\\x"},
      {std::string(255, 'n'), std::string(255, 'n')},
      {"", std::nullopt},
      {".", std::nullopt},
      {"..", std::nullopt},
      {"a/..", std::nullopt},
      {"../x", std::nullopt},
      {"a/../../x", std::nullopt},
      {"../inside/x", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {std::string("a\0b", 3), std::nullopt},
      {std::string(256, 'n'), std::nullopt},
      {"file.txt/x", std::nullopt},
      {"link_in/x", "real/x"},
      {"link_in_relative/x", "real/x"},
      {"link_back_in/x", "real/x"},
      {"link_deep/../x", "real/x"},
      {"link_out", std::nullopt},
      {"link_out/x", std::nullopt},
      {"link_out_relative/x", std::nullopt},
      {"link_dangling_out", std::nullopt},
      {"link_sibling/x", std::nullopt},
      {"loop_a", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("input \"" + c.input + "\"");
    std::optional<fs::path> resolved = ResolveInside(inside, c.input);
    if (c.expected) {
      // The assertion ends the test here, before an empty optional could be dereferenced below.
      ASSERT_TRUE(resolved.has_value());
      EXPECT_EQ(*resolved, inside / *c.expected);
    } else {
      // The message is built only when the expectation fails, that is, when resolved holds a path
      // to print.
      EXPECT_FALSE(resolved.has_value()) << "resolved to " << resolved->string();
    }
    EXPECT_EQ(IsInside(inside, c.input), c.expected.has_value());
  }
}

TEST_F(ResolveInsideTest, AcceptsAFolderWithATrailingSlashOrOneThatDoesNotExistYet) {
  fs::path withSlash = inside.string() + "/";
  EXPECT_EQ(ResolveInside(withSlash, "a/b"), withSlash / "a/b");
  EXPECT_FALSE(ResolveInside(withSlash, "../x").has_value());

  fs::path missing = root / "not_yet" / "data";
  EXPECT_EQ(ResolveInside(missing, "images/a.png"), missing / "images/a.png");
  // Here too data2 begins with the folder's own name, so the comparison must respect whole path
  // components.
  EXPECT_FALSE(ResolveInside(missing, "../data2/a.png").has_value());
}

}  // namespace
}  // namespace platform
