/*
 * Looks the web service up through the current engine on each call and keeps no copy.
 */
#include "content_store/records/loader_web_service.h"

#include "engine/engine.h"

namespace Orvanta::SceneManagement {

platform::WebService* LoaderWebService() {
  engine::Engine* engine = engine::Engine::Current();
  return engine ? engine->services().web : nullptr;
}

}  // namespace Orvanta::SceneManagement
