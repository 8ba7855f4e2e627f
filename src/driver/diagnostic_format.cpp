/*
 * Builds the text of one diagnostic in three shapes and leaves the printing to its callers. The
 * console shape stands on its own, while OneLineForm picks between the GNU and JSON shapes, which
 * share the severity word. The console shape expands TABs in the source line; the JSON shape
 * passes the line on raw.
 */
#include "driver/diagnostic_format.h"

#include <nlohmann/json.hpp>

#include "driver/error_report.h"

namespace tevron {
namespace {

const char* SeverityWord(Severity severity) { return severity == Severity::kError ? "error" : "warning"; }

std::string Place(const std::string& file, std::size_t line) {
  return line == 0 ? file : file + ":" + std::to_string(line);
}

}  // namespace

std::string ConsoleWarningText(const Diagnostic& diagnostic) {
  std::string text = "Zbior: \"" + diagnostic.file + "\"\nOstrzezenie " + std::to_string(diagnostic.code) + " w " +
                     std::to_string(diagnostic.line) + " linii: " + diagnostic.text + "\n\"" +
                     ExpandTabs(diagnostic.sourceLine) + "\"\n";
  if (!diagnostic.detail.empty()) text += diagnostic.detail + "\n";
  return text;
}

std::string GnuText(const Diagnostic& diagnostic) {
  std::string text;
  if (diagnostic.includedFrom) {
    text = "In file included from " + Place(diagnostic.includedFrom->file, diagnostic.includedFrom->line) + ":\n";
  }
  text += Place(diagnostic.file.empty() ? std::string("tevron") : diagnostic.file, diagnostic.line) + ": " +
          SeverityWord(diagnostic.severity) + " " + std::to_string(diagnostic.code) + ": " + diagnostic.text;
  if (!diagnostic.detail.empty()) text += " [" + diagnostic.detail + "]";
  return text + "\n";
}

std::string JsonText(const Diagnostic& diagnostic) {
  // ordered_json writes the keys in the order they are put in, so included_from, added later,
  // comes last.
  nlohmann::ordered_json object = {
      {"file", diagnostic.file},
      {"line", diagnostic.line},
      {"severity", SeverityWord(diagnostic.severity)},
      {"code", diagnostic.code},
      {"text", diagnostic.text},
      {"source_line", diagnostic.sourceLine},
      {"detail", diagnostic.detail},
  };
  if (diagnostic.includedFrom) {
    object["included_from"] = {{"file", diagnostic.includedFrom->file}, {"line", diagnostic.includedFrom->line}};
  }
  // A source line in a DOS code page is no UTF-8: its bytes above 127 are
  // shown as U+FFFD rather than end the report.
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// Anything but kJson gets the GNU form, kConsole included, so the caller must deal with the
// console layout first.
std::string OneLineForm(DiagnosticFormat format, const Diagnostic& diagnostic) {
  return format == DiagnosticFormat::kJson ? JsonText(diagnostic) : GnuText(diagnostic);
}

}  // namespace tevron
