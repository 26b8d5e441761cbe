// Writes the synthetic kernel set: qent-kernels <output folder> [<start UTC> <end UTC>]
#include "tools/kernels/SyntheticKernels.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::cerr << "usage: " << argv[0] << " <output folder> [<start UTC> <end UTC>]\n";
    return 2;
  }
  qent_kernels::Period period;
  if (argc == 4) {
    period.startUtc = argv[2];
    period.endUtc = argv[3];
  }
  try {
    const qent_kernels::KernelSet set = qent_kernels::writeKernelSet(argv[1], period);
    std::cout << set.metaKernel << "\n";
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
