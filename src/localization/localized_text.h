#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/routines/routine.h"

class LocalizationManager;

// Shows the text of one language-file key on the texts of its object (plain interface text,
// 3D text and rich interface text; every kind present is written). It reloads when it starts,
// whenever the language manager announces a new dictionary while the object is active, and
// whenever its key or its format arguments change.
class LocalizedText : public engine::Component {
 public:
  // A key that never loads from the language files; such a text is set only by UseText.
  static constexpr std::string_view DO_NOT_CHECK_KEY = "^";

  LocalizedText() : Component(false) {}

  std::string key;
  // Fill the placeholders {0} to {3}; they persist between reloads.
  std::string text0;
  std::string text1;
  std::string text2;
  std::string text3;

  // Reloads with the stored arguments while the object is active; does nothing otherwise.
  void ReloadText();
  // Store the first arguments given, keep the others, then reload.
  void ReloadText(std::string t0);
  void ReloadText(std::string t0, std::string t1);
  void ReloadText(std::string t0, std::string t1, std::string t2);
  void ReloadText(std::string t0, std::string t1, std::string t2, std::string t3);
  void ChangeKeyAndReload(std::string newKey);
  // Shows `s` as it is; the next reload replaces it unless the key is DO_NOT_CHECK_KEY.
  void UseText(std::string s);
  engine::Routine LoadText(std::string t0, std::string t1, std::string t2, std::string t3);

  // Derives the key from the text's object, as authoring does when the component is added: a
  // text directly under a button is renamed "TextOf " + the button's name first; the key is
  // the object's name in lower case with spaces as "_".
  void Reset();
  void renameTextKey(const engine::Component& text);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Calls `write` with each text kind present, in the order plain, 3D, rich; false when none is.
  template <class Write>
  bool ForEachTextKind(Write&& write);

  engine::Ref<LocalizationManager> subscribedTo_;
};
