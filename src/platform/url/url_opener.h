#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Hands an address to the system's handler (the browser, the mail program). Only http, https
// and mailto addresses are passed on; any other address is refused with a log line. Files and
// folders of our own (a recording to share, the gallery) open through OpenFile, as file: links.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  // True when the address was handed over.
  bool Open(std::string_view url);

  // An existing file or folder, handed over as a file: link; false (logged) when there is none.
  bool OpenFile(const std::filesystem::path& path);

  // http:, https: or mailto: (any case) followed by something, with no control characters.
  static bool IsOpenable(std::string_view url);

 protected:
  virtual bool Launch(const std::string& url) = 0;
};

}  // namespace platform
