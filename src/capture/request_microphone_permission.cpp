/*
 * Forwards the request with the check for an existing grant off.
 */
#include "capture/request_microphone_permission.h"

#include "capture/microphone_permission.h"

void RequestMicrophonePermission::RequestMicPermission() {
  RequestMicrophoneAccess(engine(), /*checkFirst=*/false);
}
