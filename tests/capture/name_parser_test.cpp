/*
 * Turns fixed calendar times into file names through NameParser::ParseSymbols and compares the
 * text, so that no result depends on the machine's clock.
 */
#include "capture/name_parser.h"

#include <gtest/gtest.h>

namespace {

// std::tm counts years from 1900 and months from zero, so a date of 2021, 3, 5 is stored as 121,
// 2, 5. The weekday stays zero because nothing computes it.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(NameParserTest, ExpandsTheSixTokensWithFixedWidthsAndLeavesTheRest) {
  struct Case {
    const char* pattern;
    std::tm at;
    const char* expected;
  } cases[] = {
      {"{year}{month}{day}_{hour}{minute}{second}", At(2021, 3, 5, 9, 4, 7), "20210305_090407"},
      {"{year}{month}{day}_{hour}{minute}{second}", At(2021, 11, 14, 23, 59, 30),
       "20211114_235930"},
      {"Orvanta", At(2021, 3, 5, 9, 4, 7), "Orvanta"},
      {"{week}-{year}", At(2021, 3, 5, 9, 4, 7), "{week}-2021"},
      {"{day}.{day}", At(2021, 3, 5, 9, 4, 7), "05.05"},
      {"{hour}h{second}", At(2021, 3, 5, 0, 0, 0), "00h00"},
      {"{month}", At(2021, 10, 5, 9, 4, 7), "10"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NameParser::ParseSymbols(c.pattern, c.at), c.expected) << c.pattern;
}

}  // namespace
