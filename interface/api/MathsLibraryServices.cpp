// What the maths library takes from the library it is part of: its loggers
// print through the library's standard streams and its file helpers read
// through the input layer, from the moment the library loads.
#include <istream>
#include <memory>
#include <string>

#include "fdmath/HostServices.h"
#include "inputfile/InputFile.h"
#include "platform/StandardStreams.h"
#include "platform/Utf8Paths.h"

namespace {

std::unique_ptr<std::istream> openForTheMathsLibrary(const std::string& utf8Path) {
  auto file = std::make_unique<qent::InputFile>(qent::platform::pathFromUtf8(utf8Path), std::ios::binary);
  if (!file->is_open()) {
    return nullptr;
  }
  return file;
}

[[maybe_unused]] const bool g_mathsLibraryServicesInstalled = [] {
  ext::installHostServices({&qent::standardOutput(), &qent::standardError(), openForTheMathsLibrary});
  return true;
}();

}  // namespace
