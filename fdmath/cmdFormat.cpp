#include "fdmath/cmdFormat.h"

#include "fdmath/CallerChain.h"
#include "fdmath/ExceptionString.h"
#include "fdmath/stdExtension.h"

namespace {

const char* const kDigits = "0123456789";

// The largest width or count a code may give. A double shows at most 17
// significant digits and at most 309 before its point, so larger numbers only
// pad; unbounded, one code could ask for gigabytes of text.
constexpr unsigned int kMaxFormatCount = 1000;

// A number of the code whose text does not convert counts as 0.
unsigned int lenientNumber(const std::string& text) {
  bool ok = false;
  return static_cast<unsigned int>(ext::string2integer(text, ok, 10));
}

bool typeIsOneOf(const std::string& sFormat, std::initializer_list<const char*> types, const char* sCaller) {
  return withMathsCallerChain(sCaller, [&] {
    const std::string sType = splitFormat(sFormat).type;
    for (const char* type : types) {
      if (sType == type) {
        return true;
      }
    }
    return false;
  });
}

}  // namespace

void getFormat(const std::string& sFormat, std::string& sType, bool& bFill, unsigned int& iNb1, unsigned int& iNb2,
               unsigned int& iNb3) {
  static const char* const sCaller =
      "void getFormat(const std::string &sFormat, std::string &sType, bool $bFill, unsigned int iNb1, unsigned int "
      "iNb2, unsigned int iNb3)";
  withMathsCallerChain(
      "getFormat(const std::string &sFormat, std::str &sType, bool $bFill, unsigned int iNb1, unsigned int iNb2, "
      "unsigned int iNb3)",
      [&] {
        iNb1 = 0;
        iNb2 = 0;
        iNb3 = 0;
        std::string code = sFormat;
        if (!sFormat.empty() && sFormat[0] == '(') {
          code = ext::getEnclosedString(sFormat, "(", ")");
        }
        const std::size_t first = code.find_first_of(kDigits);
        if (first == std::string::npos) {
          sType = code;
          return;
        }
        sType = code.substr(0, first);
        bFill = code[first] == '0';
        auto codeError = [&] { return ExceptionString(sCaller, "Not appropiate format code " + code, ""); };
        const auto capped = [&](unsigned int value) {
          if (value > kMaxFormatCount) {
            throw ExceptionString(sCaller,
                                  std::to_string(value) + " exceeds the largest count of a format code (" +
                                      std::to_string(kMaxFormatCount) + "): " + code,
                                  "");
          }
          return value;
        };

        std::size_t separator = code.find_first_of(".E", first);
        const std::string widthText = code.substr(first, separator == std::string::npos ? separator : separator - first);
        bool ok = false;
        const int width = ext::string2integer(widthText, ok, 10);
        if (!ok) {
          throw ExceptionString(sCaller, widthText + " not recognised as integer", "");
        }
        iNb1 = capped(static_cast<unsigned int>(width));
        if (separator == std::string::npos) {
          return;
        }
        if (code[separator] == '.') {
          const std::size_t digit = code.find_first_of(kDigits, separator + 1);
          const std::size_t exponent = code.find('E', first);
          if (digit == std::string::npos || (exponent != std::string::npos && digit >= exponent)) {
            throw codeError();
          }
          iNb2 = capped(lenientNumber(
              code.substr(digit, exponent == std::string::npos ? std::string::npos : exponent - digit)));
          if (exponent == std::string::npos) {
            return;
          }
          separator = exponent;
        }
        const std::size_t digit = code.find_first_of(kDigits, separator + 1);
        if (digit == std::string::npos) {
          throw codeError();
        }
        iNb3 = capped(lenientNumber(code.substr(digit)));
      });
}

FormatFields splitFormat(const std::string& sFormat) {
  FormatFields fields;
  getFormat(sFormat, fields.type, fields.fill, fields.width, fields.digits, fields.exponentDigits);
  return fields;
}

namespace ext {

bool isFormatInteger(const std::string& sFormat) {
  return typeIsOneOf(sFormat, {"I", "X", "x", "O"}, "bool isIntegerFormat( const std::string &sFormat )");
}

bool isFormatReal(const std::string& sFormat) {
  return typeIsOneOf(sFormat, {"F", "E", "e", "ES", "es"}, "bool isFormatReal( const std::string &sFormat )");
}

bool isFormatString(const std::string& sFormat) {
  return typeIsOneOf(sFormat, {"A"}, "bool isFormatString( const std::string &sFormat )");
}

}  // namespace ext
