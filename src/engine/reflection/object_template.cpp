/*
 * Keeps a template's object tree alive by owning its root.
 */
#include "engine/reflection/object_template.h"

namespace engine {

ObjectTemplate::ObjectTemplate(std::unique_ptr<GameObject> root) : root_(std::move(root)) {}

ObjectTemplate::~ObjectTemplate() = default;

}  // namespace engine
