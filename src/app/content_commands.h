#pragma once

#include <filesystem>
#include <string>

namespace app {

// `orvanta pack SRC OUT`: builds a content server tree from an authoring folder
// (docs/content-authoring.md); templates may name assets of `shippedAssets`. Prints each
// problem; 0 when the tree was written.
int PackCommand(const std::filesystem::path& src, const std::filesystem::path& out,
                const std::filesystem::path& shippedAssets);

// `orvanta serve DIR [--port P]`: serves a tree over HTTP on 127.0.0.1 until SIGINT or SIGTERM.
// Port 0 takes a free one; the address is printed.
int ServeCommand(const std::filesystem::path& dir, int port);

// `orvanta check URL`: checks the content server at URL as a content author needs it, one line
// per problem on standard output; non-zero when there is one. Templates may name assets of
// `shippedAssets`. With `edge`, also how each file found is served, against the tree's cache
// policy (docs/hosting.md): Content-Type, caching, validators, encoding.
int CheckCommand(const std::string& url, const std::filesystem::path& shippedAssets, bool edge,
                 const std::filesystem::path& caFile);

// `orvanta sample-media DIR`: makes the pictures and videos that DIR/generated.json lists
// (the sample content's are made so).
int SampleMediaCommand(const std::filesystem::path& authoringFolder);

// `orvanta print-pages SRC OUT`: writes a printable 300 dpi PNG of every target of SRC's datasets
// into OUT.
int PrintPagesCommand(const std::filesystem::path& authoringFolder,
                      const std::filesystem::path& outputFolder);

}  // namespace app
