#pragma once

#include <cstddef>
#include <ostream>
#include <string>

namespace yrkng {

// The layout shared by the XML timeline writer and the XML event-file writer:
// precision, indentation, value padding and which optional blocks are written,
// and the line end of the document being written.
class WritersCommon {
public:
  struct WriterDefs_s {
    int precision;
    std::string indent;
    std::string valueSpacer;  // written before and after the text of every leaf element
    bool writeHeaderComments;
    bool writeStatistics;
    bool writeBlankLines;
    bool writeOccurrenceComments;
  };

  WritersCommon();

  void getWriterDefs(WriterDefs_s& out) const { out = m_defs; }
  void setWriterDefs(const WriterDefs_s& defs) { m_defs = defs; }

  // The line end of the document being written: 1 "\r\n", 2 "\n", 3 "\r",
  // anything else a newline with a flush. Each document sets it first.
  static int currentEOLType;
  static void endLine(std::ostream& out);
  // Characters that xmlEscape and xmlCommentText replaced by U+FFFD (bytes
  // that are not UTF-8, characters XML does not allow) since a writer last
  // set it to 0.
  static std::size_t replacedCharacters;

protected:
  WriterDefs_s m_defs;
};

// XML texts. Values of the engine (labels, parameter values, names, file
// names) may hold any character, so everything that reaches the document
// passes through one of these.
//
// The text with "&", "<", ">", double and single quotes as entities, bytes
// that are not UTF-8 and characters XML does not allow replaced by U+FFFD:
// safe as element text and as attribute value.
std::string xmlEscape(const std::string& text);
// The text made safe inside a comment: never "--", no "-" at its end, and the
// same replacements.
std::string xmlCommentText(const std::string& text);
// Whether the text can stand as an element or attribute name (ASCII letters,
// digits, "_", "-", "." and ":", not starting with a digit, "-" or ".").
bool isXmlName(const std::string& text);
// `name="value"` with the value escaped.
std::string xmlAttribute(const std::string& name, const std::string& value);

}  // namespace yrkng
