#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/capture/permissions.h"

namespace platform {

// Answers from a table (ShouldAsk for anything not in it), and keeps every check and request.
// A request answers with the table too and then, as a user who said yes would, `grantOnRequest`
// marks the permissions granted.
class RecordingPermissions : public PermissionRequester {
 public:
  PermissionStatus Check(std::string_view permission) const override {
    checks.emplace_back(permission);
    auto it = states.find(std::string(permission));
    return it == states.end() ? PermissionStatus::ShouldAsk : it->second;
  }
  std::vector<PermissionStatus> Request(const std::vector<std::string>& permissions) override {
    requests.push_back(permissions);
    std::vector<PermissionStatus> answers;
    for (const auto& p : permissions) {
      auto it = answersOnRequest.find(p);
      answers.push_back(it == answersOnRequest.end() ? PermissionStatus::Denied : it->second);
      if (answers.back() == PermissionStatus::Granted) states[p] = PermissionStatus::Granted;
    }
    return answers;
  }

  std::map<std::string, PermissionStatus> states;
  std::map<std::string, PermissionStatus> answersOnRequest;
  mutable std::vector<std::string> checks;
  std::vector<std::vector<std::string>> requests;
};

}  // namespace platform
