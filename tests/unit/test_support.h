// Helpers shared by the unit tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "common/error.h"
#include "common/maybe.h"

namespace tevron {

// The code of the FatalError that `action` throws, or nothing.
inline std::optional<int> ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalError& error) {
    return static_cast<int>(error.code());
  }
  return std::nullopt;
}

// How a failing expectation shows a parsed value.
template <typename T>
void PrintTo(const Maybe<T>& value, std::ostream* out) {
  if (value) {
    *out << *value;
  } else {
    *out << "(none)";
  }
}

}  // namespace tevron
