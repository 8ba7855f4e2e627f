// The final bytes of statements pass 1 has encoded, by the statement's
// text. Final bytes rest only on numbers and on EQUs already declared,
// which keep their values, and not on where the statement stands: the same
// text gives the same bytes wherever it comes again, and need not be
// encoded again. A small table keeps the latest text of each slot.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "common/code.h"

namespace tevron {

class FinalCodeMemo {
 public:
  // A statement's text as the table keys it: up to 16 characters, zeros
  // behind them, and the length; a longer text has no key. The 16 bytes
  // from the text's start must be readable, as a scanned line's are.
  class Key {
   public:
    explicit Key(std::string_view statement);
    bool Usable() const { return size_ != 0; }
    bool operator==(const Key&) const = default;

   private:
    friend class FinalCodeMemo;
    std::uint64_t head_ = 0;
    std::uint64_t tail_ = 0;
    std::uint8_t size_ = 0;
  };

  FinalCodeMemo();

  // The bytes of an earlier statement of this text, if the table holds it.
  std::optional<std::span<const std::uint8_t>> Recall(const Key& key) const;
  // Keeps the statement's bytes when they are final and short enough.
  void Remember(const Key& key, const Code& code);

 private:
  static constexpr std::size_t kSlots = 2048;
  static constexpr std::size_t kCodeBytes = 4;

  struct Slot {
    Key key{{}};  // no text: a free slot
    std::uint8_t codeSize = 0;
    std::array<std::uint8_t, kCodeBytes> code{};
  };

  static std::size_t SlotOf(const Key& key);

  std::unique_ptr<Slot[]> slots_;
};

}  // namespace tevron
