// Physical lines to logical lines: comments, continuations, version-control
// revisions and the fixed-column rules of POR and strict PTR files.
#include "YRK/YRK/SOURCE/INPUT_READER/IRLogicalLines.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "YRK/YRK/SOURCE/CONFIG_READER/ConfigReader.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRErrorHandler.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRFileLevels.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRSyntax.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKLogicalLineReader.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKStringUtils.h"

namespace {

// Lines of files read as text go to the statements with this timeline type.
const IRTimelineType_t kTextTimelineType = 1;
// The "CE " prefix of an embedded keyword line.
const size_t kEmbeddedPrefix = 3;

class LineReader : public YRKLogicalLineReader {
 public:
  explicit LineReader(int type)
      : type_(type),
        por_(type == IR_FILE_POR),
        strictPTR_(type == IR_FILE_PTR && CRPTRStricktVOXAInput != 0),
        loaded_(IRNrOfLoadedFiles > 0 ? IRLoadedFile[IRNrOfLoadedFiles - 1] : nullptr) {}

  ~LineReader() {
    IRFreeItems(&syntax_);
    IRFreeComponents(&components_);
  }

 private:
  int& lineCounter() override { return IRGetInnermostTraceEntry()->lineNumber; }
  void reportError(const char* text) override { IR_ERROR("%s", text); }
  void drop() override { clearPending(); }
  void clearPending() {
    pending.clear();
    embedded_ = false;
  }

  bool fixedMode() const { return por_ || strictPTR_; }

  void takeRevision(const char* comment) {
    revisions_.comment(comment, loaded_ != nullptr ? &loaded_->hasRevision : nullptr,
                       loaded_ != nullptr ? loaded_->revision : nullptr);
  }

  // Cuts the comment ("#" outside quotes) of a free-form line.
  void cutComment(char* piece, bool startsLogicalLine) {
    if (startsLogicalLine) pending.quoted = false;
    char* comment = YRKFindComment(piece, pending.quoted);
    if (comment == nullptr) {
      revisions_.other();
      return;
    }
    const bool wholeLine = startsLogicalLine && piece + std::strspn(piece, " \t") == comment;
    if (wholeLine) {
      takeRevision(comment);
    } else {
      revisions_.other();
    }
    *comment = '\0';
  }

  static bool isBlank(char c) { return c == ' ' || c == '\t'; }
  static bool isUpperC(char c) { return c == 'C'; }
  static bool isC(char c) { return c == 'C' || c == 'c'; }

  // The comment lines of a strict PTR file; a "C--" line also ends the
  // parameters of the current request.
  bool isPTRComment(const char* piece, bool startsLogicalLine) const {
    size_t length = std::strlen(piece);
    while (length > 0 && (piece[length - 1] == '\n' || piece[length - 1] == '\r')) --length;
    if (length == 1 || piece[0] == '#') return true;
    if (isUpperC(piece[0]) && (isBlank(piece[1]) || piece[1] == '\r' || piece[1] == '\n')) return true;
    if (startsLogicalLine) {
      if (std::strncmp(piece, "C--", 3) == 0) {
        IRIgnoreRemainingParams();
        return true;
      }
      if (isC(piece[0]) && (piece[1] == 'S' || piece[1] == 's') && isBlank(piece[2])) return true;
      if (std::strncmp(piece, "C123", 4) == 0 || std::strncmp(piece, "C***", 4) == 0) return true;
      if (isC(piece[0]) && isC(piece[1]) && isC(piece[2]) && isC(piece[3])) return true;
    }
    return isUpperC(piece[0]) && CRGetYRKBooleanSetting(PTR_C_CHAR_COMMENT) != 0;
  }

  // Fixed-column rules; false when the line is skipped as a comment.
  bool takeFixed(const char* piece, bool startsLogicalLine) {
    if (startsLogicalLine && (isC(piece[0]) || (strictPTR_ && piece[0] == '#'))) {
      takeRevision(piece);
    } else if (startsLogicalLine) {
      revisions_.other();
    }
    if (!strictPTR_) return true;
    if (startsLogicalLine && isC(piece[0]) && (piece[1] == 'E' || piece[1] == 'e') && isBlank(piece[2])) {
      embedded_ = true;
      return true;
    }
    return embedded_ || !isPTRComment(piece, startsLogicalLine);
  }

  void take(char* piece) override {
    const bool startsLogicalLine = pending.text.empty() && !embedded_;
    if (!fixedMode()) {
      cutComment(piece, startsLogicalLine);
    } else if (!takeFixed(piece, startsLogicalLine)) {
      return;
    }
    YRKTrimLineEnd(piece);
    if (piece[0] != '\0') {
      if (!pending.text.empty()) {
        if (por_) {
          pending.text += '\n';
        } else if (!isBlank(piece[0])) {
          pending.text += ' ';
        }
      }
      pending.text += piece;
    }
    if (pending.text.empty()) return;
    ++pending.nrOfPhysicalLines;
    if (embedded_ && pending.text.size() <= kEmbeddedPrefix) return;
    if (continues()) return;
    handOver();
  }

  // Removes a continuation mark: "\" for text lines, "\n" for POR lines.
  bool continues() {
    std::string& text = pending.text;
    if (!por_) {
      if (text.back() != '\\') return false;
      text.pop_back();
      return true;
    }
    const size_t size = text.size();
    if (size < 2 || text[size - 2] != '\\' || (text[size - 1] != 'n' && text[size - 1] != 'N')) return false;
    text.resize(size - 2);
    return true;
  }

  void handOver() override {
    IRClearExplicitLineNumber();
    if (pending.nrOfPhysicalLines == 0) pending.nrOfPhysicalLines = 1;
    if (por_) {
      std::vector<char> text(pending.text.begin(), pending.text.end());
      text.push_back('\0');
      IRHandlePORLine(text.data(), pending.nrOfPhysicalLines, pending.lineNumbers.data(), pending.offsets.data());
    } else {
      // The line is analysed in place; only an embedded line loses its prefix.
      const char* text = pending.text.c_str();
      if (embedded_) {
        text += std::min(kEmbeddedPrefix, pending.text.size());
        for (int& offset : pending.offsets) offset = offset > static_cast<int>(kEmbeddedPrefix)
                                                           ? offset - static_cast<int>(kEmbeddedPrefix)
                                                           : 0;
      }
      IRSyntaxAnalyserProcessLine(text, &components_, &syntax_, pending.nrOfPhysicalLines,
                                  pending.lineNumbers.data(), pending.offsets.data(), type_,
                                  embedded_ ? 1 : 0, kTextTimelineType);
    }
    clearPending();
  }

  IRSyntaxRecordScope records_;  // first, so that it outlives the lists below
  int type_;
  bool por_;
  bool strictPTR_;
  IRLoadedFile_t* loaded_;
  bool embedded_ = false;  // the logical line is an embedded keyword line
  YRKRevisionTracker revisions_;
  IRComponentList_t components_{0, nullptr};
  IRSyntaxData_t syntax_{};
};

}  // namespace

void IRReadLogicalLines(FILE* file, int type) {
  LineReader reader(type);
  reader.read(file);
}
