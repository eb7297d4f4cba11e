#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "platform/json/json_field.h"

// One text of a language file: its key (compared exactly) and its text, a composite format
// string whose placeholders {0} to {3} a text component fills.
struct LocalizationItem {
  std::string key;
  std::string value;

  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("key", &LocalizationItem::key),
                      platform::JsonField("value", &LocalizationItem::value));
};

// A language file as it is stored and served. The authoring operations build and extend the
// key list of a file; nothing at run time calls them.
struct LocalizationData {
  std::string languageName;
  std::vector<LocalizationItem> items;

  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("languageName", &LocalizationData::languageName),
                      platform::JsonField("items", &LocalizationData::items));

  // One item per key, in the given order, each without a value.
  void InitWithKeyArray(const std::vector<std::string>& keys);
  // Keeps the existing items and appends, in the given order, one empty item per key that no
  // existing item has. Keys repeated within `keys` are appended as often as they appear.
  void AppendKeyArray(const std::vector<std::string>& keys);
  std::vector<std::string> ReturnKeyArray() const;
  // The value of the first item with that key; "" when there is none.
  std::string ReturnValue(const std::string& key) const;
};
