/*
 * Turns the operands of a DB, DW or DD statement into hexadecimal text. Each encoder finds the
 * operand list, cuts it at commas, converts the items in order and checks the length after each
 * one. The items are views into the caller's statement, which must outlive them. Bad input leaves
 * as a FatalError, so no partial text is returned.
 */
#include "symbols/data_directives.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "common/error.h"
#include "common/hex.h"
#include "common/text.h"
#include "symbols/numbers.h"

namespace tevron {
namespace {

// The operand list: behind the first "DB " (or "DW ", "DD ") and its blanks.
std::string_view OperandList(std::string_view statement, std::string_view directive) {
  std::size_t at = statement.find(std::string(directive) + " ");
  if (at == std::string_view::npos) throw FatalError(ErrorCode::kSyntax);
  std::size_t start = statement.find_first_not_of(' ', at + directive.size() + 1);
  if (start == std::string_view::npos) throw FatalError(ErrorCode::kSyntax);
  return statement.substr(start);
}

// Items end at every comma; with `respectQuotes`, commas inside quotes
// belong to the item. A comma at the end leaves one more, empty, item.
std::vector<std::string_view> CutItems(std::string_view list, bool respectQuotes) {
  std::vector<std::string_view> items;
  bool inQuotes = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A quote that is never closed keeps the rest of the list in one item; 'A,B',10 gives 'A,B'
    // and 10.
    if (respectQuotes && list[i] == '\'') inQuotes = !inQuotes;
    if (list[i] == ',' && !inQuotes) {
      items.push_back(list.substr(start, i - start));
      start = i + 1;
    }
  }
  items.push_back(list.substr(start));
  return items;
}

// A number, or else an EQU name; the range test applies to either.
std::int32_t ItemValue(std::string_view item, const SymbolTables& symbols, std::int32_t maximum) {
  std::optional<std::int32_t> value = ParseNumber(item);
  if (!value) {
    auto equ = LookupEqu(symbols, item);
    if (!equ) throw FatalError(ErrorCode::kUndefinedLabel);
    value = *equ;
  }
  // Only the upper end is tested: a negative value passes, and the callers cast it to unsigned.
  if (*value > maximum) throw FatalError(ErrorCode::kOutOfRange);
  return *value;
}

void CheckSize(const std::string& hexText) {
  // Two digits stand for a byte, so 254 characters pass: 63 DW items (252) fit, 64 (256) do not.
  if (hexText.size() > 2 * kMaxStatementBytes) throw FatalError(ErrorCode::kOutOfRange);
}

void AppendStringItem(std::string_view item, std::string& hexText) {
  // A lone quote reaches this point too, being both first and last character; the length is then 0
  // instead of wrapping around.
  std::string_view characters = item.substr(1, item.size() >= 2 ? item.size() - 2 : 0);
  if (item.size() < 3 || Contains(characters, "'")) throw FatalError(ErrorCode::kSyntax);
  for (char c : characters) hexText += Hex2(static_cast<unsigned char>(c));
}

bool IsDdCharacter(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == 'H'; }

// True when the decimal digits denote more than 4294967295.
bool ExceedsFourBytes(std::string_view digits) {
  std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return false;
  digits = digits.substr(first);
  // With leading zeros gone, ten digits against ten compare as text just as they do as numbers.
  return digits.size() > 10 || (digits.size() == 10 && digits > "4294967295");
}

std::string DdItem(std::string_view item) {
  bool hexadecimal = false;
  for (char c : item) {
    if (!IsDdCharacter(c)) throw FatalError(ErrorCode::kSyntax);
    if (c > '9') hexadecimal = true;
  }
  if (hexadecimal) {
    if (item.back() != 'H') throw FatalError(ErrorCode::kSyntax);
    // Eight digits and the H; leading zeros count. The padding below relies on this limit, as 8
    // minus a longer length would wrap. 1FH becomes 0000001F.
    if (item.size() > 9) throw FatalError(ErrorCode::kOutOfRange);
    std::string digits(item.substr(0, item.size() - 1));
    return std::string(8 - digits.size(), '0') + digits;
  }
  if (ExceedsFourBytes(item)) throw FatalError(ErrorCode::kOutOfRange);
  std::optional<std::int32_t> value = ParseNumber(item);
  // An empty item ends here, and so does a decimal from 2147483648 to 4294967295, which
  // ParseNumber does not read.
  if (!value || *value < 0) throw FatalError(ErrorCode::kSyntax);
  return Hex8(static_cast<std::uint32_t>(*value));
}

}  // namespace

std::string EncodeDb(std::string_view statement, const SymbolTables& symbols) {
  std::string hexText;
  for (std::string_view item : CutItems(OperandList(statement, "DB"), true)) {
    // For an item of blanks alone the search gives npos; the minimum then empties the item.
    item.remove_prefix(std::min(item.find_first_not_of(' '), item.size()));
    if (!item.empty() && item.front() == '\'' && item.back() == '\'') {
      AppendStringItem(item, hexText);
    } else {
      hexText += Hex2(static_cast<std::uint32_t>(ItemValue(item, symbols, 255)));
    }
    CheckSize(hexText);
  }
  return hexText;
}

std::string EncodeDw(std::string_view statement, const SymbolTables& symbols) {
  std::string hexText;
  // Quotes do not protect a comma here. 'AB' is read as one number, 4142 hexadecimal.
  for (std::string_view item : CutItems(OperandList(statement, "DW"), false)) {
    hexText += Hex4(static_cast<std::uint32_t>(ItemValue(item, symbols, 65535)));
    CheckSize(hexText);
  }
  return hexText;
}

std::string EncodeDd(std::string_view statement) {
  std::string hexText;
  // Blanks are not stripped and DdItem refuses them, so a blank after a comma is a syntax error.
  for (std::string_view item : CutItems(OperandList(statement, "DD"), false)) {
    hexText += DdItem(item);
    CheckSize(hexText);
  }
  return hexText;
}

}  // namespace tevron
