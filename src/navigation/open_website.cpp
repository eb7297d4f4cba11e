/*
 * Opens web addresses through the platform's URL opener, ignoring an empty address and logging an
 * error when there is no opener.
 */
#include "navigation/open_website.h"

#include "engine/engine.h"
#include "platform/log.h"
#include "platform/url/url_opener.h"

void OpenWebsite::OpenURL(const std::string& url) {
  if (url.empty()) return;
  platform::UrlOpener* opener = engine().services().urlOpener;
  if (!opener) {
    platform::Log::Error("No URL opener to open " + url);
    return;
  }
  opener->Open(url);
}

void OpenWebsite::OpenStoreLinks(const std::string&) { OpenURL(PLAYSTORELINK); }
