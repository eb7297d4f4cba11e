#pragma once

namespace engine {
class TypeRegistry;
}

// Makes the language manager, the localized text and the language controls known to scene files,
// templates and scene events.
void RegisterLocalizationTypes(engine::TypeRegistry& registry);
