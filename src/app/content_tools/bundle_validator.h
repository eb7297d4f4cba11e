#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content_store/bundles/bundle_format.h"

namespace app {

// Loads every object of a bundle the way a device would: the first must be a template, and
// templates build with every asset they name resolved, in the bundle itself or in the shipped
// assets folder. Returns one problem per object that does not load, each naming the bundle, the
// object and why (for a template: the object path, the field and the reference).
using BundleValidator = std::function<std::vector<std::string>(
    const bundles::BundleContents& contents, std::string_view bundleName)>;

// A validator with an engine of its own, every type registered so far, the real picture and
// model backends, and `shippedAssets` as the shipped assets folder. Video and font objects are
// checked but not written out; every frame of each video is decoded.
BundleValidator EngineBundleValidator(std::filesystem::path shippedAssets);

}  // namespace app
