// Jumps, calls and returns: the instructions whose operands may name labels.
#include "encoder/forms.h"

namespace tevron {
namespace {

using enum OperandTest;

// AJMP and ACALL: the opcode holds address bits 10 to 8.
constexpr Form kAjmp[] = {{{kAny}, 0x01, 0, {Addr11(1)}}};
// The three high address bits land in the top of the opcode: ACALL to 345H has 3 in bits 10 to 8,
// giving 0x60 + 0x11 = 0x71, then 45.
constexpr Form kAcall[] = {{{kAny}, 0x11, 0, {Addr11(1)}}};
constexpr Form kLjmp[] = {{{kAny}, 0x02, 0, {Word(1)}}};
constexpr Form kLcall[] = {{{kAny}, 0x12, 0, {Word(1)}}};
constexpr Form kJmp[] = {
    {{kAtAPlusDptr}, 0x73},
    Refused({kAny}),
};

// The offset is one signed byte counted from the next instruction: a JC at 100H to 110H stores
// 110H - 102H = 0EH.
constexpr Form kJc[] = {{{kAny}, 0x40, 0, {Rel(1)}}};
constexpr Form kJnc[] = {{{kAny}, 0x50, 0, {Rel(1)}}};
constexpr Form kJz[] = {{{kAny}, 0x60, 0, {Rel(1)}}};
constexpr Form kJnz[] = {{{kAny}, 0x70, 0, {Rel(1)}}};
constexpr Form kSjmp[] = {{{kAny}, 0x80, 0, {Rel(1)}}};

// The bit address precedes the offset, which here counts from three bytes past the opcode.
constexpr Form kJbc[] = {{{kAny, kAny}, 0x10, 0, {Byte(1), Rel(2)}}};
constexpr Form kJb[] = {{{kAny, kAny}, 0x20, 0, {Byte(1), Rel(2)}}};
constexpr Form kJnb[] = {{{kAny, kAny}, 0x30, 0, {Byte(1), Rel(2)}}};

// Rn must be tested first, since kAny would take it as a direct address and choose the three-byte
// form.
constexpr Form kDjnz[] = {
    {{kRn, kAny}, 0xD8, 1, {Rel(2)}},
    {{kAny, kAny}, 0xD5, 0, {Byte(1), Rel(2)}},
};

// Only A can be compared with a direct address; @Ri and Rn take an immediate alone. CJNE
// R5,#10,label starts with 0xB8 + 5 = 0xBD, then 0A and the offset.
constexpr Form kCjne[] = {
    {{kA, kImmediate, kAny}, 0xB4, 0, {Byte(2), Rel(3)}},
    {{kA, kAny, kAny}, 0xB5, 0, {Byte(2), Rel(3)}},
    {{kAtRi, kImmediate, kAny}, 0xB6, 1, {Byte(2), Rel(3)}},
    Refused({kAtRi, kAny, kAny}),
    {{kRn, kImmediate, kAny}, 0xB8, 1, {Byte(2), Rel(3)}},
    Refused({kRn, kAny, kAny}),
    Refused({kAny, kAny, kAny}),
};

constexpr Form kRet[] = {{{}, 0x22}};
constexpr Form kReti[] = {{{}, 0x32}};

// AJMP and ACALL refuse any other number of operands as a malformed statement.
constexpr ErrorCode kNotOne = ErrorCode::kSyntax;

// Only AJMP and ACALL name their own operand-count errors; the other entries keep the defaults of
// Mnemonic.
constexpr Mnemonic kMnemonics[] = {
    {"AJMP", 1, kAjmp, kNotOne, kNotOne}, {"ACALL", 1, kAcall, kNotOne, kNotOne}, {"LJMP", 1, kLjmp},
    {"LCALL", 1, kLcall},  {"JMP", 1, kJmp},        {"JC", 1, kJc},
    {"JNC", 1, kJnc},      {"JZ", 1, kJz},          {"JNZ", 1, kJnz},
    {"SJMP", 1, kSjmp},    {"JBC", 2, kJbc},        {"JB", 2, kJb},
    {"JNB", 2, kJnb},      {"DJNZ", 2, kDjnz},      {"CJNE", 3, kCjne},
    {"RET", 0, kRet},      {"RETI", 0, kReti},
};

}  // namespace

std::span<const Mnemonic> BranchMnemonics() { return kMnemonics; }

}  // namespace tevron
