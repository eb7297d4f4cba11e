/*
 * Packs an authoring folder into a temporary folder named after the process id, serves the packed
 * tree while the object lives and deletes it afterwards.
 */
#include "app/sample_server.h"

#include <unistd.h>

#include <system_error>

#include "app/content_tools/bundle_validator.h"
#include "app/content_tools/content_packer.h"
#include "app/content_tools/content_server.h"

namespace app {

SampleServer::SampleServer(const std::filesystem::path& authoringFolder,
                           const std::filesystem::path& shippedAssets)
    : folder_(std::filesystem::temp_directory_path() /
              ("orvanta-sample-" + std::to_string(::getpid()))) {
  for (const std::string& problem :
       PackContent(authoringFolder, folder_ / "tree", EngineBundleValidator(shippedAssets)))
    error_ += (error_.empty() ? "" : "\n") + problem;
  // After a packing problem no server is made, so url() stays empty.
  if (!error_.empty()) return;
  server_ = std::make_unique<ContentServer>(folder_ / "tree", 0);
  error_ = server_->error();
}

SampleServer::~SampleServer() {
  // The server goes first, so nothing is being served from the folder while its files are deleted.
  server_.reset();
  std::error_code ignored;  // a temporary folder left behind is no failure of the run
  std::filesystem::remove_all(folder_, ignored);
}

std::string SampleServer::url() const { return server_ ? server_->url() : std::string(); }

}  // namespace app
