// Operands: their kinds, and the four ways an operand text becomes bytes.
// Byte operands take numbers and EQU names only; code addresses may also
// name labels, which pass 1 may not know yet. Pass 1 then leaves
// placeholders of exactly the width of the missing bytes, so a statement
// has the same size in both passes.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/code.h"
#include "symbols/cross_reference.h"
#include "symbols/symbol_table.h"

namespace tevron {

// What an operand is, from its spelling alone.
enum class OperandKind : std::uint8_t {
  kValue,        // a number or a name (also: no operand)
  kA,            // "A"
  kC,            // "C"
  kAB,           // "AB"
  kDptr,         // "DPTR"
  kAtDptr,       // "@DPTR"
  kAtAPlusDptr,  // "@A+DPTR"
  kAtAPlusPc,    // "@A+PC"
  kRn,           // "R0" to "R7"
  kAtRi,         // "@R0" or "@R1"
  kAtROther,     // any other text that begins with "@R"
  kAtOther,      // any other text that begins with "@"
  kImmediate,    // begins with "#"
  kComplement,   // begins with "/"
};

// An operand that begins with "@": out of line, as few do.
OperandKind KindOfAt(std::string_view operand);

// Inline: every operand of every statement is asked.
inline OperandKind KindOf(std::string_view operand) {
  if (operand.empty()) return OperandKind::kValue;
  // One branch on the first character, then at most the size and a
  // character or two: names and numbers are told at once.
  switch (operand[0]) {
    case '@': return KindOfAt(operand);
    case '#': return OperandKind::kImmediate;
    case '/': return OperandKind::kComplement;
    case 'A':
      if (operand.size() == 1) return OperandKind::kA;
      if (operand.size() == 2 && operand[1] == 'B') return OperandKind::kAB;
      return OperandKind::kValue;
    case 'C': return operand.size() == 1 ? OperandKind::kC : OperandKind::kValue;
    case 'R':
      return operand.size() == 2 && operand[1] >= '0' && operand[1] <= '7' ? OperandKind::kRn : OperandKind::kValue;
    case 'D': return operand == "DPTR" ? OperandKind::kDptr : OperandKind::kValue;
    default: return OperandKind::kValue;
  }
}

struct EncodeContext {
  const SymbolTables& symbols;
  bool passTwo;
  std::int32_t locationCounter;  // address of the statement's first byte
  CrossReference* references = nullptr;  // pass 1 notes every name used here, when asked for
};

// Up to two bytes that one operand gives, placeholders marked.
// Eight bytes, aligned: returned in one register and stored as one word,
// not member by member, which stalled the wider loads that read it back.
struct alignas(8) FieldBytes {
  std::uint8_t bytes[2] = {};
  std::uint8_t count = 0;
  std::uint8_t placeholders = 0;  // bit k: bytes[k] is a placeholder
  bool provisional = false;       // as Code::MarkProvisional

  void Append(std::uint8_t byte) { bytes[count++] = byte; }
  void AppendPlaceholder() {
    placeholders |= static_cast<std::uint8_t>(1u << count);
    Append(0);
  }
  // Bytes that pass 2 may find otherwise.
  bool Open() const { return provisional || placeholders != 0; }
};

// The bytes an operand gives after the opcode, by how the form uses it.
enum class Field : std::uint8_t {
  kNone,
  kByte,    // ResolveByte: 1 byte
  kWord,    // ResolveWord: 2 bytes
  kAddr11,  // ResolveAddr11: makes the opcode and the byte after it
  kRel,     // ResolveRelative: 1 byte, counted from the next instruction
};

// The field's bytes from the operand's value text. `detail` is the opcode
// base of kAddr11 and the instruction's size for kRel.
FieldBytes ResolveField(Field kind, std::string_view text, std::uint8_t detail, const EncodeContext& context);

// Immediate data, direct and bit addresses: 1 byte.
std::uint8_t ResolveByte(std::string_view text, const EncodeContext& context);

// LJMP, LCALL and MOV DPTR,#: 2 bytes, high byte first.
FieldBytes ResolveWord(std::string_view text, const EncodeContext& context);

// AJMP and ACALL: both bytes of the instruction, from the opcode base.
FieldBytes ResolveAddr11(std::string_view text, std::uint8_t base, const EncodeContext& context);

// The displacement byte of a relative jump of `size` bytes in all.
FieldBytes ResolveRelative(std::string_view text, int size, const EncodeContext& context);

}  // namespace tevron
