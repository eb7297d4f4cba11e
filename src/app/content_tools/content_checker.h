#pragma once

#include <string>
#include <vector>

#include "app/content_tools/bundle_validator.h"
#include "app/content_tools/content_source.h"

namespace app {

// Checks a content server tree as the application will use it and returns one line per problem,
// none when the tree is sound:
// - InitFile.json, every dataset description, the news document and every language file found
//   parse into their records (a language file needs its ".version" file and the other way round);
// - every picture the documents name exists and is a PNG or JPEG picture;
// - the manifest bundle holds a manifest, and every target of every dataset has its bundle in it
//   (and on the server), undamaged, matching its version hash, with a template as its first
//   object, and every object of it loads (templates with every asset they name);
// - every path taken from a document stays inside the server tree and would stay inside the
//   device folder it is stored under, and module titles hold no folder separator.
// Paths that work but need percent-encoding in addresses (spaces, "#", non-ASCII letters) are
// added to `warnings` when given: other tools that fetch them unencoded fail. When `ratings` is
// given, it receives a line for every target picture: how well it will track (0 to 5) and why
// (`orvanta target rate`).
std::vector<std::string> CheckContent(ContentSource& source, const BundleValidator& validateBundle,
                                      std::vector<std::string>* warnings = nullptr,
                                      std::vector<std::string>* ratings = nullptr);

}  // namespace app
