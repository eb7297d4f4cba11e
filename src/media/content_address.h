#pragma once

#include <string>

namespace media {

// The address a video or sound of content is fetched from. Content is packed once and served
// from wherever its server runs, so an address without a scheme ("Streams/clip.mp4") is a file
// of the content server and is taken from its root; full addresses and device paths are kept.
std::string ContentAddress(const std::string& address);

}  // namespace media
