/*
 * Trims both views before joining, so "host/" and "/a.txt" become "host" and "a.txt" with a single
 * slash between them.
 */
#include "localization/download_address.h"

std::string BuildDownloadAddress(std::string_view server, std::string_view pathToFile) {
  const std::string_view prefix = server.starts_with("http") ? "" : "http://";
  if (server.ends_with('/')) server.remove_suffix(1);
  if (pathToFile.starts_with('/')) pathToFile.remove_prefix(1);
  std::string address(prefix);
  address.append(server).append("/").append(pathToFile);
  return address;
}
