#include <cstdio>

#include "driver/assembler.h"
#include "driver/real_host.h"

int main(int argc, char** argv) {
  tevron::PrepareProcessSignals();
  tevron::RealHost host(argc, argv);
  int exitCode = tevron::RunAssembler(host);
  if (exitCode == 0) tevron::KeepCreatedFiles();
  // A closed or full standard output changes nothing of the run's result.
  std::fflush(stdout);
  return exitCode;
}
