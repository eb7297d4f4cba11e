#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Runs a program (no shell) and returns what it wrote to standard output; none when it could not
// start or exited non-zero.
std::optional<std::string> RunAndRead(const std::vector<std::string>& argv);

// ffprobe's view of a media file: {"streams": [...], "format": {...}}; none when it cannot read it.
std::optional<nlohmann::json> ProbeMedia(const std::filesystem::path& file);
// The first stream of that kind ("video", "audio") in a probe, or null.
const nlohmann::json* FindStream(const nlohmann::json& probe, const std::string& kind);

// The first channel of the file's sound, decoded by ffmpeg at `sampleRate`.
std::vector<float> DecodeFirstChannel(const std::filesystem::path& file, int sampleRate);
// The strength of one frequency in a stretch of sound (Goertzel), as the amplitude of a sine.
double ToneAmplitude(const std::vector<float>& samples, int sampleRate, double frequency);

}  // namespace testing_support
