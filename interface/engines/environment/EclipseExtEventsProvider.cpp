#include "interface/engines/environment/EclipseExtEventsProvider.h"

EclipseExtEventsProvider::EclipseExtEventsProvider(ReportHandler* handler, const IEclipseEventSource* events)
    : ReportHelper("QENT", handler), periods_(events) {}

bool EclipseExtEventsProvider::init(const std::string& name, const std::string& eclipseEvent,
                                    const std::string& penumbraEvent, double penumbraFactor) {
  name_ = name;
  const bool found = periods_.init(eclipseEvent, penumbraEvent, penumbraFactor);
  if (found) periods_.checkIfEclipseEventsIntersect(this);
  return found;
}

bool EclipseExtEventsProvider::isInEclipse(AbsTime time, bool log) {
  return logged(periods_.isInEclipse(time.getSeconds()), log, lastEclipse_, " Eclipse", time);
}

bool EclipseExtEventsProvider::isInPenumbra(AbsTime time, bool log) {
  return logged(periods_.isInPenumbra(time.getSeconds()), log, lastPenumbra_, " Penumbra", time);
}

bool EclipseExtEventsProvider::logged(bool answer, bool log, bool& lastAnswer, const char* what, const AbsTime& time) {
  if (!log) return answer;
  if (answer && !lastAnswer) logInfo(time, name_ + what + " START");
  if (!answer && lastAnswer) logInfo(time, name_ + what + " END");
  lastAnswer = answer;
  return answer;
}
