#pragma once

#include <string>
#include <string_view>

// Where things lie in a content server tree, as the application fetches them.
namespace app::content_paths {

inline constexpr std::string_view kInitFile = "InitFile.json";

// "Datasets/" + name + ".json"
std::string DatasetDocument(std::string_view datasetName);
// "content/" + dataset name in lower case + "/" + target name in lower case.
std::string BundleKey(std::string_view datasetName, std::string_view targetName);
// The bundle's path under the server root: "Android/AssetBundles/" + key.
std::string BundlePath(std::string_view bundleKey);
// "Android/AssetBundles/AssetBundles"
std::string ManifestPath();
// "LanguageData/" + file name
std::string LanguagePath(std::string_view fileName);

// Whether a path taken from a document stays inside the folder it is meant for, read as text
// alone (the server's tree, or the device folder it is stored under): it must be relative, free
// of NUL bytes, end below the folder, and no ".." of it may climb out.
bool StaysInside(std::string_view relativePath);

}  // namespace app::content_paths
