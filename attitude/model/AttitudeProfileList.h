#pragma once

#include "attitude/model/AttitudeProfile.h"

#include <vector>

namespace sims {

// Time-ordered, non-overlapping attitude profiles with their producer kind,
// subtype, composite slot and checking status. Searches for increasing times
// try the cached entry and its successor first.
class AttitudeProfileList {
public:
  enum ProfileType_e { PT_PLAIN = 0, PT_BLOCK = 1, PT_MAINTENANCE = 2, PT_SLEW = 3 };
  enum ProfileSubType_e {
    PST_NONE = 0,
    PST_TIMELINE_SLEW = 1,
    PST_POINTING = 2,
    PST_POINTING_MANOEUVRE = 3,
    PST_INTERNAL_BORDER = 4,
    PST_INTERNAL_SLEW = 5,
    PST_COMPOSITE_BORDER = 6,
    PST_COMPOSITE_SLEW = 7
  };
  enum CheckingStatus_e { CS_NOT_CHECKED = 0, CS_NO_BREAK = 1, CS_BREAKS_FOUND = 2 };

  struct AttitudeProfileData_s {
    ProfileType_e profileType = PT_PLAIN;
    ProfileSubType_e profileSubType = PST_NONE;
    int compositeIndex = 0;
    CheckingStatus_e checkingStatus = CS_NOT_CHECKED;
    double startTime = 0.0;
    double endTime = 0.0;
    AttitudeProfile profile;
  };

  AttitudeProfileList();
  AttitudeProfileList(const AttitudeProfileList& other);
  AttitudeProfileList& operator=(const AttitudeProfileList& other);

  void clear();

  static AttitudeProfileData_s createProfileData(double start, double end, bool isMaintenance,
                                                 ProfileSubType_e sub);
  // Refused when the entry overlaps the last one or lies outside its own
  // defined profile.
  bool append(const AttitudeProfileData_s& entry);
  bool append(const AttitudeProfile& profile);
  bool append(const AttitudeProfileList& other);

  void setCheckingStatus(int i, CheckingStatus_e status);
  void raiseCheckingStatus(int i, CheckingStatus_e status);
  void resetCheckingStatus(int i);

  int getNrOfProfiles() const { return static_cast<int>(entries.size()); }
  bool getListHasGaps() const { return listHasGaps; }
  bool getStartTime(double& t) const;
  bool getEndTime(double& t) const;

  const AttitudeProfileData_s* getProfileData(int i) const;
  const AttitudeProfile* getProfile(int i) const;
  ProfileType_e getProfileType(int i) const;
  ProfileSubType_e getProfileSubType(int i) const;
  int getProfileCompositeIndex(int i) const;
  CheckingStatus_e getProfileCheckingStatus(int i) const;
  double getProfileStartTime(int i) const;
  double getProfileEndTime(int i) const;
  bool getProfileIsDefined(int i) const;

  // The entry whose [start, end] holds t, the later one on a shared border.
  bool getProfileIndex(double t, int& i);
  AttitudeValue getAttitudeValue(double t, AttitudeProfile::ValueType_e type);

private:
  bool validIndex(int i) const { return i >= 0 && i < getNrOfProfiles(); }
  int searchIndex(double t);

  std::vector<AttitudeProfileData_s> entries;
  bool listHasGaps;
  int cachedIndex;
};

}  // namespace sims
