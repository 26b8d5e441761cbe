#pragma once

// Line writing of the text dumps of pointing definitions; included by their
// sources only.

#include <ostream>
#include <string>

namespace sims {

// Writes the lines of one dump: the prefix, a label padded to the dump's
// width, "= ", the value and an optional unit text. Labels longer than the
// width are not cut. Every line ends with std::endl.
class DumpLines {
public:
  DumpLines(std::ostream& stream, const std::string& linePrefix, std::size_t labelWidth)
      : os(stream), prefix(linePrefix), width(labelWidth) {}

  template <class T>
  void value(const std::string& label, const T& item, const char* unit = "") const {
    os << prefix << label;
    for (std::size_t n = label.size(); n < width; ++n) {
      os << ' ';
    }
    os << "= " << item << unit << std::endl;
  }
  void flag(const std::string& label, bool item) const { value(label, item ? "TRUE" : "FALSE"); }
  void undefined(const std::string& label) const { value(label, "<undefined>"); }
  // A line written as it stands after the prefix.
  void text(const std::string& line) const { os << prefix << line << std::endl; }
  // An absolute time as a date, or "<invalid>".
  void time(const std::string& label, double item) const;

  // The header line and the nested dump of a definition that is present, the
  // undefined line (the label padded, or `undefinedLine` as it stands) otherwise.
  template <class Definition>
  void nested(const std::string& label, const Definition* definition, const std::string& undefinedLine = "") const {
    if (definition != nullptr) {
      text(label + ":");
      definition->dumpData(os, nestedPrefix());
    } else if (!undefinedLine.empty()) {
      text(undefinedLine);
    } else {
      undefined(label);
    }
  }
  std::string nestedPrefix() const { return prefix + "   "; }
  std::ostream& stream() const { return os; }

private:
  std::ostream& os;
  const std::string prefix;
  const std::size_t width;
};

// The name lines that every dump begins with.
template <class Definition>
void dumpNames(const DumpLines& lines, const Definition& definition) {
  std::string name;
  if (definition.getCurrentName(name)) {
    lines.value("Current name", name);
  }
  if (definition.getReferenceName(name)) {
    lines.value("Reference name", name);
  }
}

// The text of a value of a small enumeration: its entry in the table, or the
// last entry for any value outside it.
template <std::size_t N>
const char* enumText(int value, const char* const (&texts)[N]) {
  return value >= 0 && value < static_cast<int>(N) - 1 ? texts[value] : texts[N - 1];
}

}  // namespace sims
