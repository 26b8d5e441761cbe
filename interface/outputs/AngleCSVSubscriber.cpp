#include "interface/outputs/AngleCSVSubscriber.h"

#include "interface/outputs/OutputText.h"

namespace sims {

AngleCSVSubscriber::AngleCSVSubscriber(const std::string& filePath, int precision, const std::string& separator,
                                       const char* title, const std::string& versionText, const char* const* firstLine,
                                       const char* const* endLine, qent::WriteReporter report)
    : file_(filePath, separator, precision, std::move(report)) {
  file_.writeLine(title);
  file_.writeLine("# Generation date: " + OutputText::generationDate());
  file_.writeLine("# HIX/QENT version: " + versionText);
  for (const char* const* line = firstLine; line != endLine; ++line) file_.writeLine(*line);
}

}  // namespace sims
