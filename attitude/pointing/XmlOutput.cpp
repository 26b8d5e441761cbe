#include "attitude/pointing/XmlOutput.h"

#include <locale>
#include <sstream>

#include "text/xmltext/XmlText.h"

namespace sims {

namespace OutputDefinitions {
int32_t currentEOLType = EOL_DEFAULT;
}  // namespace OutputDefinitions

std::ostream& endls(std::ostream& os) {
  switch (OutputDefinitions::currentEOLType) {
    case OutputDefinitions::EOL_CRLF:
      return os << "\r\n";
    case OutputDefinitions::EOL_LF:
      return os << '\n';
    case OutputDefinitions::EOL_CR:
      return os << '\r';
    default:
      return os << std::endl;
  }
}

namespace {

void writeValue(std::ostream& os, double value) { os << value; }
void writeValue(std::ostream& os, int value) { os << value; }
void writeValue(std::ostream& os, const std::string& value) { os << xmlEscape(value); }

}  // namespace

template <class T>
void writeXmlNode(std::ostream& os, const std::string& pad, const std::string& indent, const std::string& tag,
                  const T& value, const std::string& attributes) {
  os << indent << '<' << tag;
  if (!attributes.empty()) {
    os << ' ' << attributes;
  }
  os << '>' << pad;
  writeValue(os, value);
  os << pad << "</" << tag << '>' << endls;
}

template void writeXmlNode<double>(std::ostream&, const std::string&, const std::string&, const std::string&,
                                   const double&, const std::string&);
template void writeXmlNode<std::string>(std::ostream&, const std::string&, const std::string&, const std::string&,
                                        const std::string&, const std::string&);
template void writeXmlNode<int>(std::ostream&, const std::string&, const std::string&, const std::string&,
                                const int&, const std::string&);

std::string vectorToString(const std::vector<double>& values) {
  std::ostringstream os;
  os.imbue(std::locale::classic());
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) {
      os << ' ';
    }
    os << values[i];
  }
  return os.str();
}

std::string xmlEscape(const std::string& text) { return utils::xml::escapeXmlText(text, false); }

std::string xmlAttribute(const std::string& name, const std::string& value) {
  return name + "=\"" + xmlEscape(value) + '"';
}

std::string xmlCommentText(const std::string& text) { return utils::xml::xmlCommentText(text); }

}  // namespace sims
