/*
 * Inspects media files by running ffprobe and ffmpeg and measures tones in the decoded sound.
 * RunAndRead collects a tool's standard output. ProbeMedia parses it as JSON for FindStream to
 * search, while DecodeFirstChannel turns it into samples for ToneAmplitude, which needs the same
 * sample rate.
 */
#include "support/media_probe.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace testing_support {

std::optional<std::string> RunAndRead(const std::vector<std::string>& argv) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails. _exit skips the exit handlers inherited from the parent, and
    // the non-zero code makes the parent return none.
    _exit(127);
  }
  // While the parent held this write end, read would never report end of file and the loop below
  // would hang.
  close(pipeEnds[1]);
  std::string out;
  char buffer[65536];
  // Output is drained before waitpid, because a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

std::optional<nlohmann::json> ProbeMedia(const std::filesystem::path& file) {
  auto out = RunAndRead({"ffprobe", "-v", "error", "-print_format", "json", "-show_streams",
                         "-show_format", file.string()});
  if (!out) return std::nullopt;
  // The false turns parse exceptions off, so malformed JSON comes back as a discarded value.
  auto parsed = nlohmann::json::parse(*out, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

// The result points into probe, so it is valid only while the caller keeps probe alive and
// unchanged.
const nlohmann::json* FindStream(const nlohmann::json& probe, const std::string& kind) {
  if (!probe.contains("streams")) return nullptr;
  for (const auto& stream : probe["streams"])
    if (stream.value("codec_type", "") == kind) return &stream;
  return nullptr;
}

std::vector<float> DecodeFirstChannel(const std::filesystem::path& file, int sampleRate) {
  auto out = RunAndRead({"ffmpeg", "-v", "error", "-i", file.string(), "-vn", "-af",
                         "pan=mono|c0=c0", "-ar", std::to_string(sampleRate), "-f", "f32le", "-"});
  std::vector<float> samples;
  if (!out) return samples;
  // The f32le output has no header, so its bytes map directly to floats on a little-endian host.
  // Division drops an incomplete last sample: 10 bytes give 2.
  samples.resize(out->size() / sizeof(float));
  std::memcpy(samples.data(), out->data(), samples.size() * sizeof(float));
  return samples;
}

double ToneAmplitude(const std::vector<float>& samples, int sampleRate, double frequency) {
  if (samples.empty()) return 0;
  const double w = 2 * std::numbers::pi * frequency / sampleRate;
  const double coefficient = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (float x : samples) {
    const double s0 = x + coefficient * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
  // A steady sine of amplitude 0.5 over 1000 samples gives a magnitude near 250, and 2 * 250 /
  // 1000 restores 0.5. The clamp keeps rounding from passing a negative power to the square root.
  return 2 * std::sqrt(std::max(0.0, power)) / static_cast<double>(samples.size());
}

}  // namespace testing_support
