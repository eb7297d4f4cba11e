#pragma once

#include <ctime>
#include <string>

// Expands the date and time tokens of a capture file-name pattern: "{year}" as four digits,
// "{month}", "{day}", "{hour}", "{minute}", "{second}" as two (24-hour clock). Other text and
// other tokens stay as they are.
class NameParser {
 public:
  // With the device's local date and time.
  static std::string ParseSymbols(std::string name);
  static std::string ParseSymbols(std::string name, const std::tm& localTime);
};
