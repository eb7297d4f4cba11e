#pragma once

#include <map>

#include "platform/store/settings_store.h"

namespace platform {

// A store that lives only as long as the object: for tests and for runs that must not persist.
// SaveCount() lets tests see that a component flushed the store.
class MemorySettingsStore : public SettingsStore {
 public:
  bool HasKey(std::string_view key) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  bool Save() override;
  std::vector<std::string> Keys() const override;

  int SaveCount() const { return saveCount_; }

 private:
  std::map<std::string, std::string, std::less<>> values_;
  int saveCount_ = 0;
};

}  // namespace platform
