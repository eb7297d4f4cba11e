#pragma once

#include <string_view>
#include <tuple>
#include <type_traits>

namespace platform {

// One member of a record as it appears in JSON: the exact, case-sensitive member name and the
// field it fills. A record lists its fields once, in the order they are written:
//
//   struct Target {
//     std::string name;
//     std::vector<Image> images;
//     static constexpr auto kJsonFields =
//         std::make_tuple(platform::JsonField("name", &Target::name),
//                         platform::JsonField("images", &Target::images));
//   };
template <class Record, class Member>
struct JsonField {
  constexpr JsonField(std::string_view memberName, Member Record::*field)
      : name(memberName), member(field) {}

  std::string_view name;
  Member Record::*member;
};

template <class T>
concept JsonRecord = requires {
  std::tuple_size<std::remove_cvref_t<decltype(T::kJsonFields)>>::value;
};

}  // namespace platform
