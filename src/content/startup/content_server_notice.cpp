/*
 * Deactivates its object on waking if Initializer::contentServerError is empty.
 */
#include "content/startup/content_server_notice.h"

#include "content/startup/initializer.h"
#include "engine/core/game_object.h"

void ContentServerNotice::Awake() {
  if (Initializer::contentServerError.empty()) gameObject().SetActive(false);
}
