#include "driver/warning_report.h"

namespace tevron {

void WarningReport::Report(const Diagnostic& diagnostic) {
  if (frontEnd_ != nullptr) frontEnd_->Report(diagnostic);
  if (!printed_) return;
  std::string text =
      *printed_ == DiagnosticFormat::kConsole ? ConsoleWarningText(diagnostic) : OneLineForm(*printed_, diagnostic);
  // As for an error: the progress lines written so far stand above it.
  host_.FlushOut();
  host_.WriteErr(text);
}

}  // namespace tevron
