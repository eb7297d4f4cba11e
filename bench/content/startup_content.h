#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/web/web_settings.h"

namespace startup_bench {

// A content tree of 20 datasets of 10 pictures of 100 KB each, with manifest, start-up document
// and news: what a start-up into the main scene fetches from a server.
constexpr int kDatasets = 20;
constexpr int kPicturesPerDataset = 10;
constexpr int kPictures = kDatasets * kPicturesPerDataset;
constexpr std::size_t kPictureSize = 100 * 1024;

std::string DatasetName(int d);
std::string PicturePath(int d, int p);
void WriteServedContent(const std::filesystem::path& root);

// One start of the application into its main scene from `server`, frames paced by wall time at
// `fps`, over fresh state: an empty storage folder and settings store and a new web service (a
// new process has no open connection). Returns the milliseconds, or a negative value when it
// never got there.
double StartToMainScene(const std::string& server, int fps, const platform::WebSettings& web = {});

}  // namespace startup_bench
