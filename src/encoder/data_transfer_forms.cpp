// Data moves: MOV, MOVC, MOVX, PUSH, POP, XCH, XCHD and NOP.
#include "encoder/forms.h"

namespace tevron {
namespace {

using enum OperandTest;

// Within the groups whose first operand is a direct or bit address, that
// operand is resolved before the second one is checked, so its errors come
// first. MOV direct,direct keeps the chip's byte order: source first.
constexpr Form kMov[] = {
    {{kAtRi, kA}, 0xF6, 1},
    {{kAtRi, kImmediate}, 0x76, 1, {Byte(2)}},
    {{kAtRi, kAny}, 0xA6, 1, {Byte(2)}},
    {{kA, kImmediate}, 0x74, 0, {Byte(2)}},
    {{kA, kAtRiOrBadAtR}, 0xE6, 2},
    {{kA, kRn}, 0xE8, 2},
    {{kA, kAny}, 0xE5, 0, {Byte(2)}},
    {{kC, kAny}, 0xA2, 0, {Byte(2)}},
    {{kDptr, kImmediate}, 0x90, 0, {Word(2)}},
    Refused({kDptr, kAny}),
    {{kRn, kA}, 0xF8, 1},
    {{kRn, kImmediate}, 0x78, 1, {Byte(2)}},
    {{kRn, kAny}, 0xA8, 1, {Byte(2)}},
    {{kAny, kC}, 0x92, 0, {Byte(1)}},
    {{kAny, kA}, 0xF5, 0, {Byte(1)}},
    {{kAny, kAtCheckedLast}, 0x86, 2, {Byte(1)}},
    {{kAny, kImmediate}, 0x75, 0, {Byte(1), Byte(2)}},
    {{kAny, kRn}, 0x88, 2, {Byte(1)}},
    {{kAny, kAny}, 0x85, 0, {Byte(2), Byte(1)}},
};

constexpr Form kMovc[] = {
    {{kA, kAtAPlusDptr}, 0x93},
    {{kA, kAtAPlusPc}, 0x83},
    Refused({kAny, kAny}),
};

constexpr Form kMovx[] = {
    {{kAtDptr, kA}, 0xF0},
    Refused({kAtDptr, kAny}),
    {{kAtRiOrBadAtR, kA}, 0xF2, 1},
    Refused({kAtRiOrBadAtR, kAny}),
    {{kA, kAtDptr}, 0xE0},
    {{kA, kAtRiOrBadAtR}, 0xE2, 2},
    Refused({kA, kAny}),
    Refused({kAny, kAny}),
};

constexpr Form kPush[] = {{{kAny}, 0xC0, 0, {Byte(1)}}};
constexpr Form kPop[] = {{{kAny}, 0xD0, 0, {Byte(1)}}};

constexpr Form kXch[] = {
    {{kA, kAtRiOrBadAtR}, 0xC6, 2},
    {{kA, kRn}, 0xC8, 2},
    {{kA, kAny}, 0xC5, 0, {Byte(2)}},
    Refused({kAny, kAny}),
};

constexpr Form kXchd[] = {
    {{kA, kAtRiOrBadAtR}, 0xD6, 2},
    Refused({kAny, kAny}),
};

constexpr Form kNop[] = {{{}, 0x00}};

constexpr Mnemonic kMnemonics[] = {
    {"MOV", 2, kMov},   {"MOVC", 2, kMovc}, {"MOVX", 2, kMovx},
    {"PUSH", 1, kPush}, {"POP", 1, kPop},   {"XCH", 2, kXch},
    {"XCHD", 2, kXchd}, {"NOP", 0, kNop},
};

}  // namespace

std::span<const Mnemonic> DataTransferMnemonics() { return kMnemonics; }

}  // namespace tevron
