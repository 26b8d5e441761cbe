#include "YRK/YRKNG/src/Core/ObjectWriter.h"

#include <iomanip>

#include "YRK/YRK/SOURCE/CONFIG_READER/CROutputConfig.h"
#include "YRK/YRK/SOURCE/YRK_GLOBAL/YRKTimeUtils.h"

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

ObjectWriter::~ObjectWriter() {
  if (file.is_open()) file.close();
}

std::string ObjectWriter::currentDateText() {
  char text[112];
  YRKFormatDateValue(YRK_TIME_FORMAT_ITL, 1, 0, text, timeKeeper ? timeKeeper->getCurrentDateTime() : 0.0);
  return text;
}

void ObjectWriter::writeEntry() {
  if (!file.is_open()) return;
  std::stringstream line;
  line << currentDateText();
  for (IWritableObject* object : objects) {
    line << ",";
    object->writeDataRow(line);
  }
  file << line.str() << "\n";
}

void ObjectWriter::initialiseWriter(const std::string& directory, const std::string& fileName) {
  filePath = directory + "/" + fileName;
  file.open(filePath, std::ios::out | std::ios::trunc);
  if (file.is_open() && !headerAtEnd) writeHeader();
}

void ObjectWriter::finaliseWriter() {
  writeEntry();
  if (headerAtEnd) prependHeader();
  if (file.is_open()) file.close();
}

void ObjectWriter::writeHeader() {
  std::stringstream header;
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
  file << header.str();
}

void ObjectWriter::prependHeader() {
  if (!file.is_open()) return;
  file.close();
  std::stringstream content;
  {
    std::ifstream written(filePath);
    content << written.rdbuf();
  }
  file.open(filePath, std::ios::out | std::ios::trunc);
  if (!file.is_open()) return;
  writeHeader();
  file << content.str();
}

}  // namespace yrkng
