#include "platform/storage/path_containment.h"

#include <algorithm>
#include <climits>
#include <string>
#include <system_error>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The kernel gives up after this many links in one lookup (ELOOP); so do we.
constexpr int kMaxLinkHops = 40;

std::vector<std::string_view> SplitComponents(std::string_view path) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    components.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

bool IsWithin(const fs::path& folder, const fs::path& candidate) {
  auto mismatch = std::mismatch(folder.begin(), folder.end(), candidate.begin(), candidate.end());
  return mismatch.first == folder.end();
}

// Walks path components the way the kernel resolves them: ".." goes to the physical parent and
// an existing symbolic link is replaced by where it points.
class PhysicalWalk {
 public:
  explicit PhysicalWalk(fs::path start) : current_(std::move(start)) {}

  const fs::path& Current() const { return current_; }

  // False when the component cannot be examined (no permission, not a folder, a link loop...).
  bool Step(std::string_view component) {
    if (component.empty() || component == ".") return true;
    if (component == "..") {
      current_ = current_.parent_path();
      return true;
    }
    fs::path next = current_ / component;
    std::error_code error;
    fs::file_status status = fs::symlink_status(next, error);
    if (error) {
      // A missing component is fine: what follows it is created, not looked up.
      if (error != std::errc::no_such_file_or_directory) return false;
      current_ = std::move(next);
      return true;
    }
    if (!fs::is_symlink(status)) {
      current_ = std::move(next);
      return true;
    }
    return FollowLink(next);
  }

 private:
  bool FollowLink(const fs::path& link) {
    if (++hops_ > kMaxLinkHops) return false;
    std::error_code error;
    fs::path target = fs::read_symlink(link, error);
    if (error) return false;
    if (target.is_absolute()) current_ = target.root_path();
    const std::string targetText = target.string();
    for (std::string_view component : SplitComponents(targetText))
      if (!Step(component)) return false;
    return true;
  }

  fs::path current_;
  int hops_ = 0;
};

}  // namespace

std::optional<fs::path> ResolveInside(const fs::path& folder, std::string_view relativePath) {
  if (relativePath.empty() || relativePath.front() == '/') return std::nullopt;
  if (relativePath.find('\0') != std::string_view::npos) return std::nullopt;
  const std::vector<std::string_view> components = SplitComponents(relativePath);
  if (std::any_of(components.begin(), components.end(),
                  [](std::string_view c) { return c.size() > NAME_MAX; }))
    return std::nullopt;

  std::error_code error;
  const fs::path absolute = fs::absolute(folder, error);
  if (error) return std::nullopt;
  fs::path base = fs::weakly_canonical(absolute, error);
  if (error) return std::nullopt;
  if (!base.has_filename() && base != base.root_path()) base = base.parent_path();

  PhysicalWalk walk(base);
  for (std::string_view component : components) {
    // Checked after every component: a path that leaves the folder and comes back is refused too.
    if (!walk.Step(component) || !IsWithin(base, walk.Current())) return std::nullopt;
  }
  if (walk.Current() == base) return std::nullopt;
  return folder / walk.Current().lexically_relative(base);
}

bool IsInside(const fs::path& folder, std::string_view relativePath) {
  return ResolveInside(folder, relativePath).has_value();
}

}  // namespace platform
