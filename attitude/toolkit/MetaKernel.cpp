#include "attitude/toolkit/MetaKernel.h"

#include "inputfile/InputFile.h"
#include "platform/FileStatus.h"
#include "platform/Utf8Paths.h"

#include <cstring>
#include <iterator>
#include <locale>
#include <map>
#include <sstream>

namespace sims {
namespace {

enum class TokenKind { Word, String, Assign, Append, Open, Close };

struct Token {
  TokenKind kind;
  std::string text;
};

// Blanks and commas separate the values of a list.
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == ','; }

bool startsAppend(const std::string& line, std::size_t at) {
  return line[at] == '+' && at + 1 < line.size() && line[at + 1] == '=';
}

// A quoted string from the quote at `at`, a doubled quote standing for one;
// false when the line ends before it is closed.
bool readString(const std::string& line, std::size_t& at, std::string& value) {
  for (std::size_t i = at + 1; i < line.size(); ++i) {
    if (line[i] != '\'') {
      value += line[i];
    } else if (i + 1 < line.size() && line[i + 1] == '\'') {
      value += '\'';
      ++i;
    } else {
      at = i + 1;
      return true;
    }
  }
  return false;
}

// The tokens of one line of a data section. The rest of a line whose string
// is not closed is dropped: the toolkit refuses such a kernel itself.
void readTokens(const std::string& line, std::vector<Token>& tokens) {
  static const std::map<char, TokenKind> kMarks = {{'=', TokenKind::Assign}, {'(', TokenKind::Open},
                                                   {')', TokenKind::Close}};
  std::size_t at = 0;
  while (at < line.size()) {
    const char c = line[at];
    if (isSeparator(c)) {
      ++at;
    } else if (startsAppend(line, at)) {
      tokens.push_back({TokenKind::Append, ""});
      at += 2;
    } else if (kMarks.count(c) != 0) {
      tokens.push_back({kMarks.at(c), ""});
      ++at;
    } else if (c == '\'') {
      std::string value;
      if (!readString(line, at, value)) return;
      tokens.push_back({TokenKind::String, value});
    } else {
      // A name, a number or a date.
      const std::size_t from = at;
      while (at < line.size() && !isSeparator(line[at]) && line[at] != '\'' && kMarks.count(line[at]) == 0 &&
             !startsAppend(line, at)) {
        ++at;
      }
      tokens.push_back({TokenKind::Word, line.substr(from, at - from)});
    }
  }
}

std::string trimmed(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  return first == std::string::npos ? std::string() : line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
}

std::vector<Token> dataTokens(const std::string& text) {
  std::vector<Token> tokens;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  std::string line;
  bool inData = false;
  while (std::getline(in, line)) {
    const std::string marker = trimmed(line);
    if (marker == "\\begindata" || marker == "\\begintext") {
      inData = marker == "\\begindata";
    } else if (inData) {
      readTokens(line, tokens);
    }
  }
  return tokens;
}

using Variables = std::map<std::string, std::vector<std::string>>;

// The string values of every assignment, in order. Values of other kinds are
// passed over: the variables read here hold strings.
Variables stringVariables(const std::vector<Token>& tokens) {
  Variables variables;
  const std::size_t count = tokens.size();
  std::size_t at = 0;
  const auto isString = [&](std::size_t i) { return tokens[i].kind == TokenKind::String; };
  while (at + 1 < count) {
    const TokenKind operation = tokens[at + 1].kind;
    if (tokens[at].kind != TokenKind::Word || (operation != TokenKind::Assign && operation != TokenKind::Append)) {
      ++at;
      continue;
    }
    std::vector<std::string>& values = variables[tokens[at].text];
    if (operation == TokenKind::Assign) values.clear();
    at += 2;
    if (at < count && tokens[at].kind == TokenKind::Open) {
      for (++at; at < count && tokens[at].kind != TokenKind::Close; ++at) {
        if (isString(at)) values.push_back(tokens[at].text);
      }
    } else if (at < count && isString(at)) {
      values.push_back(tokens[at].text);
    }
    ++at;
  }
  return variables;
}

// The whole strings of a variable: trailing blanks do not count, and a
// string ending with '+' goes on in the next one without the mark.
std::vector<std::string> continuedStrings(const std::vector<std::string>& parts) {
  std::vector<std::string> strings;
  std::string pending;
  bool continuing = false;
  for (std::string part : parts) {
    part.erase(part.find_last_not_of(' ') + 1);
    continuing = !part.empty() && part.back() == '+';
    if (continuing) part.pop_back();
    pending += part;
    if (!continuing) {
      strings.push_back(pending);
      pending.clear();
    }
  }
  if (continuing) strings.push_back(pending);
  return strings;
}

std::string withSymbolsReplaced(const std::string& name, const std::vector<std::string>& symbols,
                                const std::vector<std::string>& values) {
  std::string result;
  for (std::size_t at = 0; at < name.size(); ++at) {
    std::size_t chosen = symbols.size();
    std::size_t longest = 0;
    for (std::size_t k = 0; name[at] == '$' && k < symbols.size() && k < values.size(); ++k) {
      if (symbols[k].size() > longest && name.compare(at + 1, symbols[k].size(), symbols[k]) == 0) {
        chosen = k;
        longest = symbols[k].size();
      }
    }
    if (chosen == symbols.size()) {
      result += name[at];
    } else {
      result += values[chosen];
      at += longest;
    }
  }
  return result;
}

// Binary kernels name their architecture in their first bytes.
bool isBinaryKernel(const std::string& head) {
  for (const char* architecture : {"DAF/", "DAS/", "NAIF/DA"}) {
    if (head.compare(0, std::strlen(architecture), architecture) == 0) return true;
  }
  return false;
}

// The system's own status: on Windows a device name (CON, NUL, COM1) is a
// device wherever it is named, which the toolkit would open and, for the
// console, wait on.
bool existsButNotRegular(const std::string& path) {
  qent::platform::EntryStatus status;
  return qent::platform::statusOf(path, status) == 0 && !status.regular;
}

}  // namespace

std::vector<std::string> kernelsToLoad(const std::string& text) {
  Variables variables = stringVariables(dataTokens(text));
  const std::vector<std::string> symbols = continuedStrings(variables["PATH_SYMBOLS"]);
  const std::vector<std::string> values = continuedStrings(variables["PATH_VALUES"]);
  std::vector<std::string> kernels;
  for (const std::string& name : continuedStrings(variables["KERNELS_TO_LOAD"])) {
    kernels.push_back(withSymbolsReplaced(name, symbols, values));
  }
  return kernels;
}

std::vector<std::string> kernelsListedBy(const std::string& kernel) {
  qent::platform::EntryStatus status;
  if (qent::platform::statusOf(kernel, status) != 0 || !status.regular) return {};
  qent::InputFile file(qent::platform::pathFromUtf8(kernel), std::ios::binary);
  // A binary kernel lists nothing: only its first bytes are read.
  std::string text(8, '\0');
  text.resize(static_cast<std::size_t>(file.read(&text[0], 8).gcount()));
  if (text.empty() || isBinaryKernel(text)) return {};
  text.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return kernelsToLoad(text);
}

std::string firstKernelNotARegularFile(const std::string& kernel) {
  if (existsButNotRegular(kernel)) return kernel;
  for (const std::string& listed : kernelsListedBy(kernel)) {
    if (existsButNotRegular(listed)) return listed;
  }
  return "";
}

}  // namespace sims
