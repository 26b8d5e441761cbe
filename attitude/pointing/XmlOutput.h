#pragma once

// What every XML writer of pointing blocks and definitions shares: line ends
// in the style of the document being written, one-line value elements, lists
// of numbers and the escaping of texts. The writers compose their documents in
// string streams; nothing here opens a file.

#include "attitude/pointing/OutputDefinitions.h"

#include <ostream>
#include <string>
#include <vector>

namespace sims {

// Writes the line end of OutputDefinitions::currentEOLType.
std::ostream& endls(std::ostream& os);

// One line: indent, "<tag", a blank and the attributes when there are any,
// ">", pad, the value, pad, "</tag>" and the line end. A double goes through
// the stream's precision, an int in decimal, a text escaped. The attributes
// are markup, composed with xmlAttribute.
template <class T>
void writeXmlNode(std::ostream& os, const std::string& pad, const std::string& indent, const std::string& tag,
                  const T& value, const std::string& attributes);
extern template void writeXmlNode<double>(std::ostream&, const std::string&, const std::string&, const std::string&,
                                          const double&, const std::string&);
extern template void writeXmlNode<std::string>(std::ostream&, const std::string&, const std::string&,
                                               const std::string&, const std::string&, const std::string&);
extern template void writeXmlNode<int>(std::ostream&, const std::string&, const std::string&, const std::string&,
                                       const int&, const std::string&);

// The values with six significant digits, one blank between them.
std::string vectorToString(const std::vector<double>& values);

// The text with "&", "<", ">" and the double quotation mark replaced by their
// entities, bytes that are not UTF-8 and characters XML does not allow by
// U+FFFD: fit for element content and for attribute values alike.
std::string xmlEscape(const std::string& text);
// name="value", the value escaped, without a leading blank.
std::string xmlAttribute(const std::string& name, const std::string& value);
// The text with a blank put between any two adjacent hyphens and after a final
// one, so that it cannot end the comment it is written in, and the same
// replacements as xmlEscape.
std::string xmlCommentText(const std::string& text);

}  // namespace sims
