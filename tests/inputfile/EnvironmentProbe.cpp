// Prints the value the library takes of the environment variable named by
// its one argument ("set:VALUE"), or "unset": the environment test runs it as
// a program of its own, set-user-ID or not.
#include <cstdio>

#include "inputfile/Environment.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const auto value = qent::environmentVariable(argv[1]);
  std::printf("%s%s", value ? "set:" : "unset", value ? value->c_str() : "");
  return 0;
}
