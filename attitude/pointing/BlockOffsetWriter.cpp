/*
 * Writes the offset part of a pointing block as XML: the offset axes and the offsetAngles element
 * with its fixed, raster, scan or custom parameters. The block's data come from d, while flags
 * tells which parameters were given and all asks for the rest too. writeOffsetAngles picks the
 * writer by offset type, and for the three patterns writeOffsetStartTime must succeed before the
 * parameters follow. The dialect decides which axes, z lists and forms of start time appear.
 * Output goes straight to the stream, so a failure can leave an element unclosed.
 */
#include "attitude/pointing/BlockWriter.h"

#include <algorithm>

namespace sims {

namespace {

// The first `count` values of an array of a custom pattern.
std::vector<double> firstValues(const std::vector<double>& values, int count) {
  // A negative count gives an empty list and a count beyond the end gives the whole list: 3 values
  // with a count of 5 stay 3 values.
  const std::size_t n = std::min(values.size(), static_cast<std::size_t>(std::max(count, 0)));
  return std::vector<double>(values.begin(), values.begin() + n);
}

}  // namespace

// Stops at the first axis that cannot be written, leaving the earlier ones in the stream. The
// table holds references to the block's pointers, so no axis is copied or handed over.
bool BlockDefinition::BlockWriter::writeOffsetAxes() {
  const struct {
    const std::unique_ptr<DirectionDefinition>& axis;
    bool given;
    const char* name;
  } axes[] = {{d.offsetRefAxis, flags.offsetRefAxisDefined, "offsetRefAxis"},
              {d.offsetXAxis, flags.offsetXAxisDefined, "offsetXAxis"},
              {d.offsetYAxis, flags.offsetYAxisDefined, "offsetYAxis"},
              {d.offsetZAxis, flags.offsetZAxisDefined, "offsetZAxis"}};
  // The generic grammar has the reference axis only.
  const int count = dialect == Dialect::ZORIX ? 4 : 1;
  for (int i = 0; i < count; ++i) {
    // An axis that was not marked as given is still written when all is set, but only if the block
    // has an offset for it to act on.
    const bool chosen = axes[i].given || (d.offsetType != OffsetType_e::NONE && all);
    if (chosen && !writePart(axes[i].axis, axes[i].name, ia1, "Undefined offset reference axis found")) {
      return false;
    }
  }
  return true;
}

// The type's number is the index into names, so the enumerators for fixed, raster, scan and custom
// must keep the values 1 to 4 in that order. The range check keeps other values from reading
// outside the table.
bool BlockDefinition::BlockWriter::writeOffsetAngles() {
  static const char* const names[] = {"", "fixed", "raster", "scan", "custom"};
  const int type = static_cast<int>(d.offsetType);
  os << ia1 << "<offsetAngles";
  if (type < 1 || type > 4) {
    return fail("Invalid offset angles type found");
  }
  os << ' ' << xmlAttribute("ref", names[type]);
  const auto& fixed = flags.fixedParamsDefined;
  // A fixed offset with no angle given becomes an element with just its ref attribute, closed at
  // once.
  if (d.offsetType == OffsetType_e::FIXED && !fixed[0] && !fixed[1] && !fixed[2] && !all) {
    os << " />" << endls;
    return true;
  }
  os << '>' << endls;
  const bool zorix = dialect == Dialect::ZORIX;
  switch (d.offsetType) {
    case OffsetType_e::FIXED:
      if (given(fixed[0])) {
        writeNumber(ia2, "xAngle", d.fixedOffsetXAngle, "deg");
      }
      if (given(fixed[1])) {
        writeNumber(ia2, "yAngle", d.fixedOffsetYAngle, "deg");
      }
      if (given(fixed[2])) {
        writeNumber(ia2, "zAngle", d.fixedOffsetZAngle, "deg");
      }
      break;
    // For raster and scan the Zorix grammar lets the start time go through writeTimeElement; the
    // other grammar gets an absolute date.
    case OffsetType_e::RASTER:
      if (!writeOffsetStartTime("raster", zorix)) {
        return false;
      }
      writeRaster();
      break;
    case OffsetType_e::SCAN:
      if (!writeOffsetStartTime("scan", zorix)) {
        return false;
      }
      writeScan();
      break;
    default:
      // The custom pattern starts at an absolute date in both grammars.
      if (!writeOffsetStartTime("custom", false)) {
        return false;
      }
      writeCustom();
      break;
  }
  os << ia1 << "</offsetAngles>" << endls;
  return true;
}

// Uses the composite reference time, where exactly 0 means undefined. kind serves the messages
// and, for raster, selects an extra message when writeTimeElement fails.
bool BlockDefinition::BlockWriter::writeOffsetStartTime(const char* kind, bool relativeCapable) {
  const std::string pattern = kind;
  const double time = refTimes.compositeRefTime;
  if (time == 0.0) {
    return fail("Undefined " + pattern + " offset rotation start time found");
  }
  if (relativeCapable) {
    if (writeTimeElement(ia2, time, "startTime")) {
      return true;
    }
    return pattern == "raster" ? fail("Cannot format raster offset rotation start time") : false;
  }
  std::string date;
  if (!absoluteDate(time, date)) {
    return fail("Cannot format " + pattern + " offset rotation start time");
  }
  writeText(ia2, "startTime", date);
  return true;
}

// The flags are found by position, in the order of the parameters of setRasterOffsetAngles after
// the start time: 0 for xPoints up to 10 for keepLineDir. A change of that order must be made in
// both places. The counts are integers without units, so they bypass writeNumber.
void BlockDefinition::BlockWriter::writeRaster() {
  const auto& f = flags.rasterParamsDefined;
  const RasterParams_s& r = d.raster;
  if (given(f[0])) {
    writeXmlNode(os, defs.valuePad, ia2, "xPoints", r.xPoints, "");
  }
  if (given(f[1])) {
    writeXmlNode(os, defs.valuePad, ia2, "yPoints", r.yPoints, "");
  }
  if (given(f[2])) {
    writeNumber(ia2, "xStart", r.xStart, "deg");
  }
  if (given(f[3])) {
    writeNumber(ia2, "yStart", r.yStart, "deg");
  }
  // Lists keep the document's precision, as every other number does.
  if (given(f[4])) {
    writeList(ia2, "xDelta", "deg", r.xDelta);
  }
  if (given(f[5])) {
    writeList(ia2, "yDelta", "deg", r.yDelta);
  }
  if (given(f[6])) {
    writeList(ia2, "pointSlewTime", "sec", r.pointSlewTime);
  }
  if (given(f[7])) {
    writeNumber(ia2, "lineSlewTime", r.lineSlewTime, "sec");
  }
  if (given(f[8])) {
    writeList(ia2, "dwellTime", "sec", r.dwellTime);
  }
  // Any value other than X_AXIS is written as y; the raster setter refuses UNDEFINED, so Y is what
  // remains.
  if (given(f[9])) {
    writeText(ia2, "lineAxis", r.lineAxis == LineAxis_e::X_AXIS ? "x" : "y");
  }
  if (given(f[10])) {
    writeFlag(ia2, "keepLineDir", r.keepLineDir);
  }
}

// The flags follow the parameters of setScanOffsetAngles after the start time, from 0 for the
// number of lines to 13 for keepScanDir.
void BlockDefinition::BlockWriter::writeScan() {
  const auto& f = flags.scanParamsDefined;
  const ScanParams_s& s = d.scan;
  if (given(f[0])) {
    writeXmlNode(os, defs.valuePad, ia2, "numberOfLines", s.nrOfLines, "");
  }
  if (given(f[1])) {
    writeXmlNode(os, defs.valuePad, ia2, "numberOfScansPerLine", s.scansPerLine, "");
  }
  if (given(f[2])) {
    writeNumber(ia2, "xStart", s.xStart, "deg");
  }
  if (given(f[3])) {
    writeNumber(ia2, "yStart", s.yStart, "deg");
  }
  if (given(f[4])) {
    writeNumber(ia2, "scanDelta", s.delta, "deg");
  }
  if (given(f[5])) {
    writeNumber(ia2, "lineDelta", s.lineDelta, "deg");
  }
  // A scan is timed either by its speed or by its duration.
  if (f[7] || (all && s.speed >= 1e-9)) {
    writeNumber(ia2, "scanSpeed", s.speed, "deg/sec");
  } else if (given(f[6])) {
    writeNumber(ia2, "scanTime", s.time, "sec");
  }
  if (given(f[8])) {
    writeNumber(ia2, "scanSlewTime", s.slewTime, "sec");
  }
  if (given(f[9])) {
    writeNumber(ia2, "lineSlewTime", s.lineSlewTime, "sec");
  }
  if (given(f[10])) {
    writeNumber(ia2, "borderSlewTime", s.borderSlewTime, "sec");
  }
  if (given(f[11])) {
    writeText(ia2, "lineAxis", s.lineAxis == LineAxis_e::X_AXIS ? "x" : "y");
  }
  if (given(f[12])) {
    writeFlag(ia2, "keepLineDir", s.keepLineDir);
  }
  if (given(f[13])) {
    writeFlag(ia2, "keepScanDir", s.keepScanDir);
  }
}

// The position in lists is also the position of the flag, so the z lists must stay last for the
// shorter count of 5 to drop them and nothing else. Each list is cut to the pattern's number of
// points.
void BlockDefinition::BlockWriter::writeCustom() {
  const auto& f = flags.customParamsDefined;
  const CustomParams_s& c = d.custom;
  const struct {
    const std::vector<double>& values;
    const char* name;
    const char* units;
  } lists[] = {{c.deltaTimes, "deltaTimes", "sec"}, {c.xAngles, "xAngles", "deg"}, {c.xRates, "xRates", "deg/sec"},
               {c.yAngles, "yAngles", "deg"},       {c.yRates, "yRates", "deg/sec"}, {c.zAngles, "zAngles", "deg"},
               {c.zRates, "zRates", "deg/sec"}};
  // The z lists only in the Zorix grammar, and only when the pattern has them.
  const int count = dialect == Dialect::ZORIX && !c.zAngles.empty() ? 7 : 5;
  for (int i = 0; i < count; ++i) {
    if (given(f[i])) {
      writeList(ia2, lists[i].name, lists[i].units, firstValues(lists[i].values, c.nrOfPoints));
    }
  }
}

}  // namespace sims
