// Where the passes' warnings go: printed on standard error with /W, in the
// form the command line asks for, and handed to a front end's sink.
#pragma once

#include <optional>

#include "common/diagnostic.h"
#include "common/host.h"
#include "driver/diagnostic_format.h"

namespace tevron {

class WarningReport : public DiagnosticSink {
 public:
  // `printed`: the form to print in; none when warnings are not printed.
  WarningReport(Host& host, std::optional<DiagnosticFormat> printed, DiagnosticSink* frontEnd)
      : host_(host), printed_(printed), frontEnd_(frontEnd) {}

  void Report(const Diagnostic& diagnostic) override;

 private:
  Host& host_;
  std::optional<DiagnosticFormat> printed_;
  DiagnosticSink* frontEnd_;
};

}  // namespace tevron
