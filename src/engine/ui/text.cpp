#include "engine/ui/text.h"

#include "engine/ui/utf8.h"

namespace engine {

std::u32string Text::Display(const std::string& text) { return DecodeUtf8(text); }

}  // namespace engine
