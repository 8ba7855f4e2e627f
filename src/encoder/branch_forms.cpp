// Jumps, calls and returns: the instructions whose operands may name labels.
#include "encoder/forms.h"

namespace tevron {
namespace {

using enum OperandTest;
constexpr ErrorCode kFewer = ErrorCode::kMissingOperand;
constexpr ErrorCode kMore = ErrorCode::kTooManyOperands;

// AJMP and ACALL: the opcode holds address bits 10 to 8.
constexpr Form kAjmp[] = {{{kAny}, 0x01, 0, {Addr11(1)}}};
constexpr Form kAcall[] = {{{kAny}, 0x11, 0, {Addr11(1)}}};
constexpr Form kLjmp[] = {{{kAny}, 0x02, 0, {Word(1)}}};
constexpr Form kLcall[] = {{{kAny}, 0x12, 0, {Word(1)}}};
constexpr Form kJmp[] = {
    {{kAtAPlusDptr}, 0x73},
    {{kAny}, kErrorForm},
};

constexpr Form kJc[] = {{{kAny}, 0x40, 0, {Rel(1)}}};
constexpr Form kJnc[] = {{{kAny}, 0x50, 0, {Rel(1)}}};
constexpr Form kJz[] = {{{kAny}, 0x60, 0, {Rel(1)}}};
constexpr Form kJnz[] = {{{kAny}, 0x70, 0, {Rel(1)}}};
constexpr Form kSjmp[] = {{{kAny}, 0x80, 0, {Rel(1)}}};

constexpr Form kJbc[] = {{{kAny, kAny}, 0x10, 0, {Byte(1), Rel(2)}}};
constexpr Form kJb[] = {{{kAny, kAny}, 0x20, 0, {Byte(1), Rel(2)}}};
constexpr Form kJnb[] = {{{kAny, kAny}, 0x30, 0, {Byte(1), Rel(2)}}};

constexpr Form kDjnz[] = {
    {{kRn, kAny}, 0xD8, 1, {Rel(2)}},
    {{kAny, kAny}, 0xD5, 0, {Byte(1), Rel(2)}},
};

constexpr Form kCjne[] = {
    {{kA, kImmediate, kAny}, 0xB4, 0, {Byte(2), Rel(3)}},
    {{kA, kAny, kAny}, 0xB5, 0, {Byte(2), Rel(3)}},
    {{kAtRi, kImmediate, kAny}, 0xB6, 1, {Byte(2), Rel(3)}},
    {{kAtRi, kAny, kAny}, kErrorForm},
    {{kRn, kImmediate, kAny}, 0xB8, 1, {Byte(2), Rel(3)}},
    {{kRn, kAny, kAny}, kErrorForm},
    {{kAny, kAny, kAny}, kErrorForm},
};

constexpr Form kRet[] = {{{}, 0x22}};
constexpr Form kReti[] = {{{}, 0x32}};

// AJMP and ACALL refuse any other number of operands as a malformed statement.
constexpr ErrorCode kNotOne = ErrorCode::kSyntax;

constexpr Mnemonic kMnemonics[] = {
    {"AJMP", 1, kNotOne, kNotOne, kAjmp}, {"ACALL", 1, kNotOne, kNotOne, kAcall}, {"LJMP", 1, kFewer, kMore, kLjmp},
    {"LCALL", 1, kFewer, kMore, kLcall},  {"JMP", 1, kFewer, kMore, kJmp},        {"JC", 1, kFewer, kMore, kJc},
    {"JNC", 1, kFewer, kMore, kJnc},      {"JZ", 1, kFewer, kMore, kJz},          {"JNZ", 1, kFewer, kMore, kJnz},
    {"SJMP", 1, kFewer, kMore, kSjmp},    {"JBC", 2, kFewer, kMore, kJbc},        {"JB", 2, kFewer, kMore, kJb},
    {"JNB", 2, kFewer, kMore, kJnb},      {"DJNZ", 2, kFewer, kMore, kDjnz},      {"CJNE", 3, kFewer, kMore, kCjne},
    {"RET", 0, kFewer, kMore, kRet},      {"RETI", 0, kFewer, kMore, kReti},
};

}  // namespace

std::span<const Mnemonic> BranchMnemonics() { return kMnemonics; }

}  // namespace tevron
