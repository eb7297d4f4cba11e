#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace platform {

// What reading a JSON text gave: a record, no record (the text was empty, white space or
// null), or the reason the text could not be read.
template <class T>
class [[nodiscard]] JsonResult {
 public:
  static JsonResult Record(T value) { return JsonResult(std::in_place_index<1>, std::move(value)); }
  static JsonResult NoRecord() { return JsonResult(std::in_place_index<0>, std::monostate{}); }
  static JsonResult Failure(std::string error) {
    return JsonResult(std::in_place_index<2>, std::move(error));
  }

  bool HasRecord() const { return state_.index() == 1; }
  bool IsNoRecord() const { return state_.index() == 0; }
  bool IsError() const { return state_.index() == 2; }

  const T& Value() const& { return *Checked(); }
  T& Value() & { return *Checked(); }
  T&& Value() && { return std::move(*Checked()); }

  // The record, or nothing after an error or for an empty text.
  std::optional<T> TakeRecord() && {
    if (!HasRecord()) return std::nullopt;
    return std::move(*Checked());
  }

  // Empty unless IsError().
  const std::string& Error() const {
    static const std::string none;
    return IsError() ? std::get<2>(state_) : none;
  }

 private:
  template <std::size_t I, class U>
  JsonResult(std::in_place_index_t<I> index, U&& content)
      : state_(index, std::forward<U>(content)) {}

  const T* Checked() const {
    assert(HasRecord() && "Value() of a JsonResult without a record");
    return std::get_if<1>(&state_);
  }
  T* Checked() {
    assert(HasRecord() && "Value() of a JsonResult without a record");
    return std::get_if<1>(&state_);
  }

  std::variant<std::monostate, T, std::string> state_;
};

}  // namespace platform
