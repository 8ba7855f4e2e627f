// The warnings: lines that the language takes otherwise than they look
// (an END, ORG or EQU line by a word in a comment, a mnemonic in column 1,
// a name cut to 10 characters, a number as a jump's target...). Pass 1
// looks at every line it has handled; nothing here changes what the run
// assembles.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "common/diagnostic.h"
#include "source/line_scanner.h"
#include "source/source_input.h"
#include "symbols/symbol_table.h"

namespace tevron {

class Warnings {
 public:
  explicit Warnings(DiagnosticSink& sink) : sink_(sink) {}

  // A line pass 1 is about to handle, where `source` stands at it: what
  // kind of line it was taken for, and whether it was cut. Before the line
  // is handled, since that kind often makes the line an error.
  void CheckLineKind(const ScannedLine& line, const SourceInput& source);
  // The line once pass 1 has handled it: the names it defines and its
  // operands.
  void CheckLineContent(const ScannedLine& line, const SourceInput& source, const SymbolTables& symbols);

  // The lines after END, up to the end of the source: one warning at the
  // first that would have made code.
  void CheckAfterEnd(SourceInput& source);

 private:
  struct Spelling {
    std::string name;
    FileLine place;
  };

  void Warn(WarningCode code, std::string detail, const SourceInput& source);
  void CheckDefinition(std::string_view name, const SourceInput& source);
  void CheckStatement(std::string_view statement, const SourceInput& source, const SymbolTables& symbols);
  // Where an operand stands: the statement's mnemonic and the operand's
  // number from 1; 0 for an item of a DB or DW list.
  struct OperandPlace {
    std::string_view mnemonic;
    int number = 0;
  };
  void CheckOperand(std::string_view operand, OperandPlace place, const SourceInput& source,
                    const SymbolTables& symbols);
  // A name as written: noted by its first 10 characters, so that another
  // spelling of the same cut name is found.
  void NoteSpelling(std::string_view name, const SourceInput& source);

  DiagnosticSink& sink_;
  std::unordered_map<std::string, Spelling> spellings_;
};

}  // namespace tevron
