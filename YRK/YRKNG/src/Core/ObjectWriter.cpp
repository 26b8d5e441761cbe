#include "YRK/YRKNG/src/Core/ObjectWriter.h"

#include <iomanip>
#include <locale>

#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"
#include "YRK/YRKNG/src/Core/YRKNGLogger.h"
#include "platform/PathTexts.h"

namespace yrkng {

void writeNumberCell(std::stringstream& stream, const CROutputFormat_t& format, double value) {
  switch (format.formatType) {
    case CR_FORMAT_FP:
      stream << std::fixed << std::nouppercase;
      break;
    case CR_FORMAT_EXP:
      stream << std::scientific << std::nouppercase;
      break;
    case CR_FORMAT_EXP_CAP:
      stream << std::scientific << std::uppercase;
      break;
    case CR_FORMAT_AUTO:
      stream << std::defaultfloat << std::nouppercase;
      break;
    case CR_FORMAT_AUTO_CAP:
      stream << std::defaultfloat << std::uppercase;
      break;
    default:
      break;
  }
  stream << std::setw(format.width) << std::setprecision(format.accuracy) << std::setfill('0')
         << value * format.factor;
}

ObjectWriter::~ObjectWriter() = default;

void ObjectWriter::closeFile() {
  if (file) file->commit();
  file.reset();
}

std::string ObjectWriter::currentDateText() {
  char text[112];
  YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 1, 0, text, timeKeeper ? timeKeeper->getCurrentDateTime() : 0.0);
  return text;
}

void ObjectWriter::writeEntry() {
  if (!isOpen()) return;
  std::stringstream line;
  line.imbue(std::locale::classic());
  line << currentDateText();
  for (IWritableObject* object : objects) {
    line << ",";
    object->writeDataRow(line);
  }
  out() << line.str() << "\n";
}

void ObjectWriter::initialiseWriter(const std::string& directory, const std::string& fileName) {
  filePath = qent::platform::slashJoined(directory, fileName);
  file = std::make_unique<qent::OutputFile>(
      filePath, [](const std::string& failure) { YRKNGLogger().reportMessage(YRKNGLogger::LOG_ERROR, failure); });
  if (isOpen() && !headerAtEnd) out() << headerText();
}

void ObjectWriter::finaliseWriter() {
  writeEntry();
  if (headerAtEnd && isOpen()) file->prepend(headerText());
  closeFile();
}

std::string ObjectWriter::headerText() {
  std::stringstream header;
  header.imbue(std::locale::classic());
  header << "Time";
  for (IWritableObject* object : objects) {
    header << ",";
    object->writeRowHeader(header);
  }
  header << "\n";
  for (IWritableObject* object : objects) {
    header << ",";
    object->writeRowLegend(header);
  }
  header << "\n";
  for (IWritableObject* object : objects) {
    header << ",";
    object->writeRowUnits(header);
  }
  header << "\n";
  return header.str();
}

}  // namespace yrkng
