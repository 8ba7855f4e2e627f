#include "encoder/data_directives.h"

#include <cstdint>
#include <optional>

#include "common/error.h"
#include "common/hex.h"
#include "symbols/numbers.h"

namespace tevron {
namespace {

// The operand list: behind the first "DB " (or "DW ", "DD ") and its blanks.
std::string_view OperandList(std::string_view statement, std::string_view directive) {
  const char search[] = {directive[0], directive[1], ' '};
  std::size_t at = statement.find(std::string_view(search, 3));
  if (at == std::string_view::npos) throw FatalError(ErrorCode::kSyntax);
  std::size_t start = statement.find_first_not_of(' ', at + 3);
  if (start == std::string_view::npos) throw FatalError(ErrorCode::kSyntax);
  return statement.substr(start);
}

// Calls `item` for every item of the list, in order. Items end at every
// comma; with `respectQuotes`, commas inside quotes belong to the item. A
// comma at the end leaves one more, empty, item.
template <typename ItemAction>
void ForEachItem(std::string_view list, bool respectQuotes, ItemAction item) {
  bool inQuotes = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (respectQuotes && list[i] == '\'') inQuotes = !inQuotes;
    if (list[i] == ',' && !inQuotes) {
      item(list.substr(start, i - start));
      start = i + 1;
    }
  }
  item(list.substr(start));
}

// A number, or else an EQU name; the range test applies to either.
std::int32_t ItemValue(std::string_view item, const SymbolTables& symbols, std::int32_t maximum,
                       CrossReference* references) {
  std::optional<std::int32_t> value = ParseNumber(item);
  if (!value) {
    NameKey key = NameKey::Cut(item);
    std::size_t equ = symbols.equs.NumberOf(key);
    if (references != nullptr) references->Use(key, item, NameRule::kEqu, equ);
    if (equ == 0) RaiseNaming(ErrorCode::kUndefinedLabel, item);
    value = symbols.equs.ValueNumbered(equ);
  }
  if (*value > maximum) RaiseNaming(ErrorCode::kOutOfRange, item);
  return *value;
}

void CheckSize(const Code& code) {
  if (code.Size() > kMaxStatementBytes) throw FatalError(ErrorCode::kOutOfRange);
}

void AppendStringItem(std::string_view item, Code& code) {
  std::string_view characters = item.substr(1, item.size() >= 2 ? item.size() - 2 : 0);
  if (item.size() < 3 || characters.find('\'') != std::string_view::npos) throw FatalError(ErrorCode::kSyntax);
  for (char c : characters) code.Append(static_cast<std::uint8_t>(c));
}

void AppendBigEndian(std::uint32_t value, int bytes, Code& code) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) code.Append(static_cast<std::uint8_t>(value >> shift));
}

bool IsDdCharacter(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == 'H'; }

// True when the decimal digits denote more than 4294967295.
bool ExceedsFourBytes(std::string_view digits) {
  std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return false;
  digits = digits.substr(first);
  return digits.size() > 10 || (digits.size() == 10 && digits > "4294967295");
}

// The digits of a hexadecimal item, with zeros in front up to eight, are the
// four bytes. Any character up to its last H may stand among them, so a
// digit pair can hold an H (DD 1H2H): such an item has its four bytes in
// pass 1, and pass 2 refuses to store them.
void AppendHexadecimalDdItem(std::string_view digits, Code& code) {
  char padded[8];
  std::size_t zeros = 8 - digits.size();
  for (std::size_t k = 0; k < 8; ++k) padded[k] = k < zeros ? '0' : digits[k - zeros];
  for (std::size_t k = 0; k < 8; k += 2) {
    std::optional<std::uint8_t> byte = HexPairValue(std::string_view(padded + k, 2));
    if (!byte) code.MarkBadDigits();
    code.Append(byte.value_or(0));
  }
}

void AppendDdItem(std::string_view item, Code& code) {
  bool hexadecimal = false;
  for (char c : item) {
    if (!IsDdCharacter(c)) throw FatalError(ErrorCode::kSyntax);
    if (c > '9') hexadecimal = true;
  }
  if (hexadecimal) {
    if (item.back() != 'H') throw FatalError(ErrorCode::kSyntax);
    if (item.size() > 9) throw FatalError(ErrorCode::kOutOfRange);
    AppendHexadecimalDdItem(item.substr(0, item.size() - 1), code);
    return;
  }
  if (ExceedsFourBytes(item)) throw FatalError(ErrorCode::kOutOfRange);
  std::optional<std::int32_t> value = ParseNumber(item);
  if (!value || *value < 0) throw FatalError(ErrorCode::kSyntax);
  AppendBigEndian(static_cast<std::uint32_t>(*value), 4, code);
}

}  // namespace

void EncodeDb(std::string_view statement, const SymbolTables& symbols, Code& code, CrossReference* references) {
  code.Clear();
  ForEachItem(OperandList(statement, "DB"), true, [&](std::string_view item) {
    item.remove_prefix(std::min(item.find_first_not_of(' '), item.size()));
    if (!item.empty() && item.front() == '\'' && item.back() == '\'') {
      AppendStringItem(item, code);
    } else {
      code.Append(static_cast<std::uint8_t>(ItemValue(item, symbols, 255, references)));
    }
    CheckSize(code);
  });
}

void EncodeDw(std::string_view statement, const SymbolTables& symbols, Code& code, CrossReference* references) {
  code.Clear();
  ForEachItem(OperandList(statement, "DW"), false, [&](std::string_view item) {
    AppendBigEndian(static_cast<std::uint32_t>(ItemValue(item, symbols, 65535, references)), 2, code);
    CheckSize(code);
  });
}

void EncodeDd(std::string_view statement, Code& code) {
  code.Clear();
  ForEachItem(OperandList(statement, "DD"), false, [&](std::string_view item) {
    AppendDdItem(item, code);
    CheckSize(code);
  });
}

}  // namespace tevron
