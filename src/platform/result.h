#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace platform {

// The outcome of an operation that can fail: a value, or the text that says why there is none.
// Failures travel back to the caller this way instead of as exceptions.
template <class T>
class [[nodiscard]] Result {
 public:
  static Result Success(T value) { return Result(std::in_place_index<0>, std::move(value)); }
  static Result Failure(std::string error) {
    return Result(std::in_place_index<1>, std::move(error));
  }

  bool IsOk() const { return state_.index() == 0; }
  explicit operator bool() const { return IsOk(); }

  const T& Value() const& { return *Checked(); }
  T& Value() & { return *Checked(); }
  T&& Value() && { return std::move(*Checked()); }

  // Empty when the operation succeeded.
  const std::string& Error() const {
    static const std::string none;
    return IsOk() ? none : std::get<1>(state_);
  }

 private:
  template <std::size_t I, class U>
  Result(std::in_place_index_t<I> index, U&& content) : state_(index, std::forward<U>(content)) {}

  const T* Checked() const {
    assert(IsOk() && "Value() of a failed Result");
    return std::get_if<0>(&state_);
  }
  T* Checked() {
    assert(IsOk() && "Value() of a failed Result");
    return std::get_if<0>(&state_);
  }

  std::variant<T, std::string> state_;
};

}  // namespace platform
