// The state of one run, owned by the driver: each subsystem's own part.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/diagnostic.h"
#include "driver/command_line.h"
#include "driver/warning_report.h"
#include "output/hex_writer.h"
#include "output/listing_writer.h"
#include "passes/code_image.h"
#include "passes/pass_context.h"
#include "passes/warnings.h"
#include "source/file_finder.h"
#include "source/source_input.h"
#include "symbols/cross_reference.h"
#include "symbols/symbol_table.h"

namespace tevron {

struct RunState {
  Options options;
  // Once the command line has named the source.
  std::optional<SourceInput> source;
  // The buffers, obtained once the command line has been read.
  std::unique_ptr<SymbolTables> symbols;
  std::unique_ptr<CodeImage> image;  // for the binary file only
  // Where names are defined and used, for the symbol table and the debug file.
  std::unique_ptr<CrossReference> references;
  PassState pass;
  std::optional<HexWriter> hex;
  std::optional<ListingWriter> listing;
  // Every output file this run has created, to be removed if it fails.
  std::vector<std::string> createdFiles;
  // The definition file as found, and the shipped folders it was looked
  // for in, for a diagnostic's detail.
  std::string definitionPath;
  SearchFolders definitionSearch;
  // A front end's sink, given every diagnostic of the run; none for the
  // command line.
  DiagnosticSink* frontEnd = nullptr;
  // The passes' warnings, with /W or for a front end, and where they go.
  std::optional<WarningReport> warningReport;
  std::optional<Warnings> warnings;
  // A front end that reads the cross-reference without any output asking for it.
  bool referencesWanted = false;
};

}  // namespace tevron
