#include "attitude/spice/CKMetadata.h"

#include "attitude/config/HixVersion.h"
#include "attitude/config/StringUtils.h"
#include "attitude/config/TimeUtils.h"
#include "attitude/spice/SPICEWrapper.h"
#include "text/xmltext/XmlText.h"

#include <fmt/format.h>

#include <cmath>
#include <locale>
#include <sstream>

namespace sims {

namespace {

// One line of the text as comment lines: printable ASCII, a letter outside it
// escaped rather than dropped (the toolkit takes nothing else), cut where the
// toolkit's line ends but never inside an escape.
void appendCommentLines(const std::string& line, std::vector<std::string>& lines) {
  std::string clean = StringUtils::tabsToSpaces(line);
  // The carriage return of a line that ends in CR LF ends the line.
  if (!clean.empty() && clean.back() == '\r') clean.pop_back();
  const std::string escaped = utils::xml::asciiEscaped(clean);
  std::string part;
  for (std::size_t at = 0; at < escaped.size();) {
    const std::size_t length = utils::xml::asciiEscapeLength(escaped, at);
    if (part.size() + length > SPICEWrapper::kMaxCommentLine) {
      lines.push_back(part);
      part.clear();
    }
    part.append(escaped, at, length);
    at += length;
  }
  lines.push_back(part);
}

}  // namespace

CKMetadata::CKMetadata(const SPICEWrapperIF* spiceWrapper)
    : wrapper(spiceWrapper),
      ckDataType(CK_TYPE_6),
      scId(0),
      scName("N/A"),
      ptrFileName("N/A"),
      mkIdentifier("N/A") {
  std::string identifier;
  if (wrapper != nullptr && wrapper->getPoolVariable("MK_IDENTIFIER", identifier)) {
    mkIdentifier = identifier;
  }
}

void CKMetadata::setSc(std::int64_t id) {
  scId = id;
  char name[36] = {0};
  wrapper->spice_bodc2s(id, name);
  scName = name;
}

void CKMetadata::setFrame(FrameInfo& frame, std::int64_t id, const std::string& relativeFrame) {
  frame.id = id;
  char name[36] = {0};
  wrapper->spice_frmnam(id, name);
  frame.name = name;
  frame.relativeFrame = relativeFrame;
}

void CKMetadata::setScFrame(std::int64_t id, const std::string& relativeFrame) {
  setFrame(scFrame, id, relativeFrame);
}

void CKMetadata::setBoomFrame(std::int64_t id, const std::string& relativeFrame) {
  setFrame(boomFrame, id, relativeFrame);
}

void CKMetadata::setDishFrame(std::int64_t id, const std::string& relativeFrame) {
  setFrame(dishFrame, id, relativeFrame);
}

void CKMetadata::setSaPlusFrame(std::int64_t id, const std::string& relativeFrame) {
  setFrame(saPlusFrame, id, relativeFrame);
}

void CKMetadata::setSaMinusFrame(std::int64_t id, const std::string& relativeFrame) {
  setFrame(saMinusFrame, id, relativeFrame);
}

std::vector<std::string> CKMetadata::build() const {
  std::string text = comments;
  const auto fill = [&text](const char* placeholder, const std::string& value) {
    StringUtils::replace_all(text, placeholder, value);
  };
  const auto decimal = [](std::int64_t id) { return fmt::format("{}", id); };

  fill("<generation-date>", getCurrentDateTime());
  fill("<spacecraft-name>", scName);
  if (ckDataType == CK_TYPE_5 || ckDataType == CK_TYPE_6) {
    const bool type5 = ckDataType == CK_TYPE_5;
    fill("<ck-data-type>", type5 ? "Type 5" : "Type 6");
    fill("<ck-write-api>", type5 ? "CKW05" : "CKW06");
  }
  const std::string version = getHixVersion();
  fill("<hix-version>", version == "HIX_VERSION" ? "N/A" : version);
  fill("<spacecraft-frame-id>", decimal(scFrame.id));
  fill("<boom-frame-id>", decimal(boomFrame.id));
  fill("<dish-frame-id>", decimal(dishFrame.id));
  fill("<sa-plus-frame-id>", decimal(saPlusFrame.id));
  fill("<sa-minus-frame-id>", decimal(saMinusFrame.id));
  fill("<spacecraft-frame>", scFrame.name);
  fill("<boom-frame>", boomFrame.name);
  fill("<dish-frame>", dishFrame.name);
  fill("<sa-plus-frame>", saPlusFrame.name);
  fill("<sa-minus-frame>", saMinusFrame.name);
  fill("<spacecraft-rel-frame>", scFrame.relativeFrame);
  fill("<boom-rel-frame>", boomFrame.relativeFrame);
  fill("<dish-rel-frame>", dishFrame.relativeFrame);
  fill("<sa-plus-rel-frame>", saPlusFrame.relativeFrame);
  fill("<sa-minus-rel-frame>", saMinusFrame.relativeFrame);
  fill("<mk-identifier>", mkIdentifier);
  fill("<ptr-name>", ptrFileName);
  const std::vector<SPICE_kernel_info_t> kernels =
      wrapper != nullptr ? wrapper->getLoadedKernels() : std::vector<SPICE_kernel_info_t>();
  fill("<mk-file-name>", "\n" + getMetaKernels(kernels));
  fill("<list-of-kernels>", "\n" + getLoadedKernelsWithoutMk(kernels));
  fill("<ptr-content>", ptrContent.empty() ? std::string("N/A") : "\n" + ptrContent);

  std::vector<std::string> lines;
  std::istringstream stream(text);
  stream.imbue(std::locale::classic());
  std::string line;
  while (std::getline(stream, line)) {
    appendCommentLines(line, lines);
  }
  return lines;
}

std::string CKMetadata::getCurrentDateTime() {
  double now = 0.0;
  TimeUtils::getCurrentTime(now);
  return formatDate(now);
}

std::string CKMetadata::getHixVersion() { return kHixVersion; }

std::string CKMetadata::getMetaKernels(const std::vector<SPICE_kernel_info_t>& kernels) {
  std::string text;
  for (const SPICE_kernel_info_t& kernel : kernels) {
    if (kernel.type == "META") {
      text += fmt::format("{:<4} {}", kernel.type, kernel.file);
    }
  }
  return text.empty() ? "No meta-kernel was loaded" : text;
}

std::string CKMetadata::getLoadedKernelsWithoutMk(const std::vector<SPICE_kernel_info_t>& kernels) {
  std::string text;
  for (const SPICE_kernel_info_t& kernel : kernels) {
    if (kernel.type != "META") {
      text += fmt::format("{:<4} {}\n", kernel.type, kernel.file);
    }
  }
  return text.empty() ? "No kernels was loaded" : text;
}

std::string CKMetadata::formatDate(double time) {
  // The month is written from a table of its own: the standard formatter
  // writes it in the language of the process's locale.
  static const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  if (!std::isfinite(time)) {
    return "N/A";
  }
  int day, month, year, hour, minute, second, millisecond;
  TimeUtils::getAbsTimeComponents(time, day, month, year, hour, minute, second, millisecond, TimeUtils::NO_MSECS);
  return fmt::format("{:04}-{}-{:02} {:02}:{:02}:{:02}", year, kMonths[month - 1], day, hour, minute, second);
}

}  // namespace sims
