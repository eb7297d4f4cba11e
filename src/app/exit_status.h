#pragma once

// The exit statuses of the orvanta command; scripts tell the outcomes apart by them.
namespace app::exit_status {

// The command did what was asked; a run ended as asked.
inline constexpr int kOk = 0;
// The command found problems or failed; a run did not end as asked (its first scene failed, or
// the scene it waited for never loaded).
inline constexpr int kFailed = 1;
// The command line was wrong: an unknown option, a missing or malformed value, options that
// exclude each other. The mistake is printed with a pointer to --help.
inline constexpr int kUsage = 2;
// A run could not start: no scene list, no data folder, no sample to serve, an unknown language.
inline constexpr int kCannotStart = 2;
// A run stopped by a signal (SIGINT, SIGTERM) ends with this plus the signal's number, as a
// shell reports a process the signal killed; what the run wrote is finished first.
inline constexpr int kSignalled = 128;

}  // namespace app::exit_status
