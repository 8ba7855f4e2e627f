// What the two line handlers work on.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "common/code.h"
#include "common/error.h"
#include "passes/warnings.h"
#include "common/host.h"
#include "encoder/encoder.h"
#include "output/hex_writer.h"
#include "output/listing_writer.h"
#include "passes/code_image.h"
#include "passes/kept_lines.h"
#include "source/source_input.h"
#include "symbols/cross_reference.h"
#include "symbols/symbol_table.h"

namespace tevron {

// What pass 1 found about each statement, for pass 2 to check against (a
// difference would give labels addresses that their code does not stand
// at) and to finish it from: a statement's bytes are final, or else they
// have the one open field that pass 2 settles.
struct PassOneRecord {
  template <typename Item>
  static std::vector<Item> Reserved(std::size_t count) {
    std::vector<Item> items;
    items.reserve(count);
    return items;
  }

  struct Statement {
    std::uint8_t size;
    bool final;  // pass 2 takes its bytes as they stand
  };

  // A statement as encoded, `final` as its code says; `open` as the
  // encoder described it.
  void Record(const Code& code, bool final, const OpenField& open) {
    statements.push_back({static_cast<std::uint8_t>(code.Size()), final});
    bytes.Put(code);
    if (!final) openFields.push_back(open);
  }

  // Every statement's bytes as pass 1 gave them, one after another: final
  // ones to store, the others for pass 2 to settle their open field in.
  // The room holds all the code memory can and one statement more, the
  // one found too large only once it is recorded: it never grows, and
  // the pages never written are never touched.
  class Bytes {
   public:
    void Put(const Code& code) {
      if (end_ > limit_) [[unlikely]] throw FatalError(ErrorCode::kCodeTooLarge);
      // Mostly a few bytes: one move of a fixed size, which a code's
      // bytes and the room after the end both hold.
      if (code.Size() <= kMove) [[likely]] {
        std::memcpy(end_, code.Bytes().data(), kMove);
      } else {
        std::memcpy(end_, code.Bytes().data(), code.Size());
      }
      end_ += code.Size();
    }
    const std::uint8_t* data() const { return room_.get(); }

   private:
    static constexpr std::size_t kMove = 8;
    static_assert(kMove <= Code::kCapacity);
    static constexpr std::size_t kRoom = CodeImage::kSize + Code::kCapacity + kMove;
    std::unique_ptr<std::uint8_t[]> room_ = std::make_unique_for_overwrite<std::uint8_t[]>(kRoom);
    std::uint8_t* end_ = room_.get();
    // Where a code of the largest size still fits.
    const std::uint8_t* limit_ = room_.get() + CodeImage::kSize;
  };

  // Every statement has a byte at least, and an open one two, and all of
  // them fit the code memory: reserved whole, in this order, no vector is
  // ever copied as it grows, and the pages never written are never touched.
  std::vector<Statement> statements = Reserved<Statement>(CodeImage::kSize);  // in source order
  Bytes bytes;
  // The open field of every statement that is not final, in source order;
  // empty for a DD item whose digits are no hexadecimal number, which no
  // field settles.
  std::vector<OpenField> openFields = Reserved<OpenField>(CodeImage::kSize / 2);
  std::size_t checkedStatements = 0;  // how many statements pass 2 has met
  std::size_t bytesTaken = 0;
  std::size_t openFieldsTaken = 0;

  // A pass 2 without a listing reads no source again. It handles again
  // only what is kept here: ORG and END lines, the statements whose open
  // field it settles, and each label's entry number, to check its address.
  // Between them it stores and writes the final statements' bytes.
  bool keepsLines = false;  // set before pass 1
  KeptLines kept;
};

struct PassState {
  bool passTwo = false;
  bool endSeen = false;
  std::int32_t locationCounter = 0;  // address of the next code byte, at most 65536
  std::uint32_t codeByteTotal = 0;   // bytes stored in pass 2
  // Pass 2 pairs each EQU line with its entry by counting from the
  // definition file's last one.
  std::size_t equListCursor = 0;
  PassOneRecord passOne;
};

struct PassContext {
  Host& host;
  SourceInput& source;
  SymbolTables& symbols;
  PassState& pass;
  CodeImage* image = nullptr;        // with /B only
  HexWriter* hex = nullptr;          // pass 2 with /H only
  ListingWriter* listing = nullptr;  // pass 2 with /L only
  CrossReference* references = nullptr;  // pass 1, when a symbol table or debug file is asked for
  Warnings* warnings = nullptr;  // pass 1, when the run looks for warnings
};

// Pass 1: defines labels and EQUs, follows ORG, sizes every statement.
void Pass1Line(const ScannedLine& line, PassContext& context);

// Pass 2: the same classification; stores the code and writes the outputs.
void Pass2Line(const ScannedLine& line, PassContext& context);

// Pass 2 without a listing: the lines pass 1 kept, and the final bytes
// between them, in source order up to END.
void ReplayPass2(PassContext& context);

}  // namespace tevron
