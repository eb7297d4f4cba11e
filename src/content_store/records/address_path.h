#pragma once

#include <string>
#include <string_view>

namespace Orvanta::SceneManagement {

// Document paths name files as authors wrote them ("Images/my cover#1.jpg"); an address needs
// them percent-encoded. Each "/"-separated segment keeps the characters a path segment allows
// as they are and writes every other byte as "%XX"; a "%" already followed by two hexadecimal
// digits is taken as encoded and kept, so encoding twice changes nothing.
std::string EncodeAddressPath(std::string_view path);

// True when EncodeAddressPath changes the path: its file names need encoding to be fetched.
bool NeedsAddressEncoding(std::string_view path);

}  // namespace Orvanta::SceneManagement
