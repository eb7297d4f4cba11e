#pragma once

namespace platform {
class WebService;
}

namespace Orvanta::SceneManagement {

// The web service of the engine that runs the loaders' routines; null when there is none.
platform::WebService* LoaderWebService();

}  // namespace Orvanta::SceneManagement
