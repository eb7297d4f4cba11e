/*
 * Finds the user's data, cache, pictures and videos folders from environment variables and the
 * `user-dirs.dirs` file. Home is settled first, as the config folder and the defaults build on it.
 * Pictures and videos take the variable, then the file's entry, then a folder under home. The
 * folders are only named here, not created.
 */
#include "backends/device/user_folders.h"

#include <fstream>
#include <map>
#include <string>

namespace platform {
namespace {

// The lines NAME="VALUE" of a user-dirs.dirs file, with $HOME expanded at the start of a value
// (the only expansion the file format allows).
std::map<std::string, std::string> ReadUserDirs(const std::filesystem::path& file,
                                                const std::string& home) {
  std::map<std::string, std::string> names;
  // A file that cannot be opened yields no lines, so the map stays empty and the defaults apply.
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const auto equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
    std::string value = line.substr(equals + 1);
    // The length check matters for a lone quote, which would pass as both the opening and the
    // closing one.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // With home `/home/user`, `$HOME/Clips` becomes `/home/user/Clips`; the 5 skips `$HOME`
    // itself.
    if (value.starts_with("$HOME")) value = home + value.substr(5);
    names[line.substr(0, equals)] = value;
  }
  return names;
}

}  // namespace

UserFolders UserFolders::Read(const EnvironmentLookup& environment) {
  const auto variable = [&](const char* name) -> std::optional<std::filesystem::path> {
    const auto value = environment(name);
    // An empty or relative value counts as not set.
    if (!value || value->empty() || std::filesystem::path(*value).is_relative())
      return std::nullopt;
    return std::filesystem::path(*value);
  };
  const std::filesystem::path home = variable("HOME").value_or("/tmp");
  const std::filesystem::path config = variable("XDG_CONFIG_HOME").value_or(home / ".config");
  const auto userDirs = ReadUserDirs(config / "user-dirs.dirs", home.string());
  const auto userDir = [&](const char* name, const char* fallback) {
    if (auto set = variable(name)) return *set;
    if (auto named = userDirs.find(name); named != userDirs.end()) {
      const std::filesystem::path path(named->second);
      // A relative entry falls through to the default.
      if (path.is_absolute()) return path;
    }
    return home / fallback;
  };
  return {.data = variable("XDG_DATA_HOME").value_or(home / ".local/share"),
          .cache = variable("XDG_CACHE_HOME").value_or(home / ".cache"),
          .pictures = userDir("XDG_PICTURES_DIR", "Pictures"),
          .videos = userDir("XDG_VIDEOS_DIR", "Videos")};
}

}  // namespace platform
