#pragma once

#include <string>

#include "interface/engines/environment/EclipseExtEvents.h"
#include "interface/engines/interfaces/IEclipseProvider.h"
#include "interface/reporting/ReportHelper.h"

// Eclipse and penumbra answers for the environment engine from experiment
// events of one configured object, logging under the module "QENT" every
// entry into and exit from an eclipse or a penumbra, at the time it happens.
class EclipseExtEventsProvider : public IEclipseProvider, public ReportHelper {
public:
  EclipseExtEventsProvider(ReportHandler* handler, const IEclipseEventSource* events);

  // Takes the object's name and builds its periods; false when neither event
  // yields a period. Warns when umbra and penumbra periods overlap. Throws as
  // EclipseExtEvents::init.
  bool init(const std::string& name, const std::string& eclipseEvent, const std::string& penumbraEvent,
            double penumbraFactor);

  bool isInEclipse(AbsTime time, bool log) override;
  bool isInPenumbra(AbsTime time, bool log) override;
  double getPenumbraFactor() override { return periods_.getPenumbraFactor(); }

private:
  // Logs "<name> <what> START" or "END" when a logged answer differs from the last logged one.
  bool logged(bool answer, bool log, bool& lastAnswer, const char* what, const AbsTime& time);

  std::string name_;
  EclipseExtEvents periods_;
  bool lastEclipse_ = false;
  bool lastPenumbra_ = false;
};
