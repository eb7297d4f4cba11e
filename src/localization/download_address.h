#pragma once

#include <string>
#include <string_view>

// The address of a file directly under a server root, as the content server lays them out: a
// root without a scheme gets "http://", one trailing "/" of the root and one leading "/" of the
// path are dropped, and the two are joined with one "/".
std::string BuildDownloadAddress(std::string_view server, std::string_view pathToFile);
