/*
 * Copies the manager's tempToast template under the generator's own parent, activates the copy and
 * has TempToastGuideElement::Build turn it into a toast; without a manager or template it logs an
 * error and creates nothing.
 */
#include "guide/temp_toast_generator.h"

#include "engine/engine.h"
#include "engine/reflection/instantiate.h"
#include "guide/guide_manager.h"
#include "guide/temp_toast_guide_element.h"
#include "platform/log.h"

void TempToastGenerator::SpawnTempToast() {
  GuideManager* manager = GuideManager::Instance();
  engine::GameObject* templateObject = manager ? manager->tempToast.get() : nullptr;
  if (!templateObject) {
    platform::Log::Error("TempToastGenerator on " + name() +
                         " needs a GuideManager with a tempToast template");
    return;
  }
  engine::GameObject& copy = engine::Instantiate(*templateObject, transform().parent());
  copy.SetActive(true);
  // The ActiveState trigger ignores its delay of 0, while the 3 goes to the TimeDelay trigger that
  // hides the toast.
  TempToastGuideElement::Build(copy, engine::Color(0, 0, 1, 1), "Custom TempToast", 0, 10,
                               TriggerTypes::ActiveState, 0, TriggerTypes::TimeDelay, 3);
}
