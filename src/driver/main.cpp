#include <cstdio>

#include "driver/assembler.h"
#include "driver/real_host.h"

int main(int argc, char** argv) {
  tevron::RealHost host(argc, argv);
  int exitCode = tevron::RunAssembler(host);
  std::fflush(stdout);
  return exitCode;
}
