// Built only by the layering test, which expects this file to be refused: a subsystem that
// reaches for a backend instead of its seam must not build.
#include "backends/web/curl_web_service.h"
