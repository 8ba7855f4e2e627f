// Helpers shared by the unit tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "common/error.h"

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

}  // namespace tevron
