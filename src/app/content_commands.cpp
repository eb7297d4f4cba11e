/*
 * Runs the content author's tools and turns what they find into printed lines and an exit status.
 * A command hands its folders or address to a tool that returns a list of problem lines; an empty
 * list gives kOk, a filled one kFailed. The two commands that validate bundles register the types
 * first, because templates are built from them. Serving differs: it holds the calling thread until
 * a stop signal arrives, and fails when the server reports an error at its start.
 */
#include "app/content_commands.h"

#include <fmt/format.h>
#include <signal.h>

#include <iostream>

#include "app/all_types.h"
#include "app/content_tools/content_checker.h"
#include "app/content_tools/content_packer.h"
#include "app/content_tools/content_server.h"
#include "app/content_tools/edge_check.h"
#include "app/content_tools/print_pages.h"
#include "app/content_tools/sample_media.h"
#include "app/exit_status.h"
#include "backends/text/freetype_font_service.h"

namespace app {
namespace {

// Problems go to standard error, apart from the success messages on standard output. An empty list
// prints nothing and gives kOk.
int Report(std::string_view command, const std::vector<std::string>& problems) {
  for (const std::string& problem : problems)
    std::cerr << "orvanta " << command << ": " << problem << "\n";
  return problems.empty() ? exit_status::kOk : exit_status::kFailed;
}

}  // namespace

int PackCommand(const std::filesystem::path& src, const std::filesystem::path& out,
                const std::filesystem::path& shippedAssets) {
  // Has to come before the validator is made, whose engine knows the types registered up to then.
  RegisterAllTypes();
  const auto problems = PackContent(src, out, EngineBundleValidator(shippedAssets));
  if (problems.empty()) std::cout << fmt::format("Packed {} into {}\n", src.string(), out.string());
  return Report("pack", problems);
}

int ServeCommand(const std::filesystem::path& dir, int port) {
  // The signals are taken by sigwait below; blocked before the server's threads start, so that
  // none of them is interrupted instead.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // The inner scope destroys the server while both signals are still blocked; the mask is restored
  // only after its shutdown.
  int signal = 0;
  {
    ContentServer server(dir, port);
    // The constructor reports a failed start through error(). This early return skips the code
    // below, so it restores the signal mask itself.
    if (!server.error().empty()) {
      pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
      return Report("serve", {server.error()});
    }
    // std::endl flushes, so the address is visible before sigwait blocks, even when the output is
    // a pipe.
    std::cout << fmt::format("Serving {} at {}/ (Ctrl-C stops)", dir.string(), server.url())
              << std::endl;
    sigwait(&stopSignals, &signal);
  }
  pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
  std::cout << "Stopped.\n";
  return exit_status::kOk;
}

int CheckCommand(const std::string& url, const std::filesystem::path& shippedAssets, bool edge,
                 const std::filesystem::path& caFile) {
  RegisterAllTypes();
  HttpContentSource source(url, platform::WebSettings{.caFile = caFile});
  std::vector<std::string> warnings, ratings;
  auto problems = CheckContent(source, EngineBundleValidator(shippedAssets), &warnings, &ratings);
  // Runs after CheckContent because foundPaths() holds what that check found. The mistakes join
  // the same list and so count for the exit status.
  if (edge)
    for (std::string& mistake : CheckEdge(url, source.foundPaths(), caFile))
      problems.push_back(std::move(mistake));
  // Ratings and warnings leave the exit status alone. Problems are part of the result here and go
  // to standard output, so Report is not used.
  for (const std::string& rating : ratings) std::cout << rating << "\n";
  for (const std::string& warning : warnings) std::cout << "warning: " << warning << "\n";
  for (const std::string& problem : problems) std::cout << problem << "\n";
  if (problems.empty())
    std::cout << fmt::format("{}: no problems found\n", url);
  else
    std::cout << fmt::format("{}: {} problem{}\n", url, problems.size(),
                             problems.size() == 1 ? "" : "s");
  return problems.empty() ? exit_status::kOk : exit_status::kFailed;
}

int SampleMediaCommand(const std::filesystem::path& authoringFolder) {
  const auto problems = WriteSampleMedia(authoringFolder);
  if (problems.empty())
    std::cout << fmt::format("Sample media written under {}\n", authoringFolder.string());
  return Report("sample-media", problems);
}

int PrintPagesCommand(const std::filesystem::path& authoringFolder,
                      const std::filesystem::path& outputFolder) {
  const PrintPagesReport report = WritePrintPages(
      authoringFolder, outputFolder, platform::FreeTypeFontService::InstalledFontsFolder());
  for (const std::string& warning : report.warnings)
    std::cerr << "orvanta print-pages: warning: " << warning << "\n";
  if (report.problems.empty())
    std::cout << fmt::format("Printable pages written under {}\n", outputFolder.string());
  return Report("print-pages", report.problems);
}

}  // namespace app
