// A small value, or none: what the number parsers give. It stands in for
// std::optional on the hot path because GCC builds a returned
// std::optional<int> in memory from two narrow stores and loads it back
// whole, and that load stalls on the stores; a class of two plain members
// comes back in one register.
#pragma once

#include <optional>

namespace tevron {

template <typename T>
class Maybe {
 public:
  // Implicit, as std::optional's: `return std::nullopt;`, `return value;`.
  constexpr Maybe(std::nullopt_t) {}
  constexpr Maybe(T value) : value_(value), present_(true) {}

  explicit constexpr operator bool() const { return present_; }
  constexpr T operator*() const { return value_; }

  friend constexpr bool operator==(Maybe a, Maybe b) {
    return a.present_ == b.present_ && (!a.present_ || a.value_ == b.value_);
  }

 private:
  T value_{};
  bool present_ = false;
};

}  // namespace tevron
