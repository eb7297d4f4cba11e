/*
 * Declares the call that makes the media component types known to a registry.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterMediaTypes(engine::TypeRegistry& registry);
