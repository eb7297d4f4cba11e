/*
 * Once, at start, puts the device's application version into text0 of the LocalizedText on the
 * same object and reloads it; if either is absent, it logs an error and changes nothing.
 */
#include "localization/app_version_text.h"

#include "engine/engine.h"
#include "localization/localized_text.h"
#include "platform/device/device.h"
#include "platform/log.h"

void AppVersionText::Start() {
  auto* text = GetComponent<LocalizedText>();
  const platform::Device* device = engine().services().device;
  if (!text || !device) {
    platform::Log::Error("AppVersionText on " + name() + " needs a LocalizedText and a device");
    return;
  }
  text->text0 = device->ApplicationVersion();
  text->ReloadText(text->text0);
}
