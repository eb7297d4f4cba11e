/*
 * Decodes the text from UTF-8 and supplies no style runs.
 */
#include "engine/ui/text.h"

#include "engine/ui/utf8.h"

namespace engine {

TextGraphic::Displayed Text::Display(const std::string& text) { return {DecodeUtf8(text), {}}; }

}  // namespace engine
