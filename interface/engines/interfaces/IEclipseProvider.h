#pragma once

#include "interface/time/AbsTime.h"

// The environment engine's source of shadow information. The engine asks its
// providers with logging on when it decides a step's eclipse state (eclipse
// first, then penumbra) and with logging off when it computes the solar flux,
// where the penumbra factor is the part of the sunlight lost in penumbra.
// Times must be asked in non-decreasing order.
class IEclipseProvider {
public:
  virtual ~IEclipseProvider() = default;
  virtual bool isInEclipse(AbsTime time, bool log) = 0;
  virtual bool isInPenumbra(AbsTime time, bool log) = 0;
  virtual double getPenumbraFactor() = 0;
};
