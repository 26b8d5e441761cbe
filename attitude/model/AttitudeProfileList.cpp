#include "attitude/model/AttitudeProfileList.h"

namespace sims {

AttitudeProfileList::AttitudeProfileList() : listHasGaps(false), cachedIndex(-1) {}

AttitudeProfileList::AttitudeProfileList(const AttitudeProfileList& other) : AttitudeProfileList() {
  append(other);
}

AttitudeProfileList& AttitudeProfileList::operator=(const AttitudeProfileList& other) {
  if (this != &other) {
    clear();
    append(other);
  }
  return *this;
}

void AttitudeProfileList::clear() {
  entries.clear();
  listHasGaps = false;
  cachedIndex = -1;
}

AttitudeProfileList::AttitudeProfileData_s AttitudeProfileList::createProfileData(double start, double end,
                                                                                  bool isMaintenance,
                                                                                  ProfileSubType_e sub) {
  AttitudeProfileData_s entry;
  entry.profileType = isMaintenance ? PT_MAINTENANCE : PT_BLOCK;
  entry.profileSubType = sub;
  entry.startTime = start;
  entry.endTime = end;
  return entry;
}

bool AttitudeProfileList::append(const AttitudeProfileData_s& entry) {
  if (entry.profile.getProfileDefined() &&
      (entry.startTime < entry.profile.getStartTime() || entry.endTime > entry.profile.getEndTime())) {
    return false;
  }
  if (!entries.empty()) {
    const double lastEnd = entries.back().endTime;
    if (lastEnd > entry.startTime) {
      return false;
    }
    if (lastEnd < entry.startTime) {
      listHasGaps = true;
    }
  }
  entries.push_back(entry);
  cachedIndex = -1;
  return true;
}

bool AttitudeProfileList::append(const AttitudeProfile& profile) {
  if (!profile.getProfileDefined()) {
    return false;
  }
  AttitudeProfileData_s entry;
  entry.startTime = profile.getStartTime();
  entry.endTime = profile.getEndTime();
  entry.profile = profile;
  return append(entry);
}

bool AttitudeProfileList::append(const AttitudeProfileList& other) {
  // By index over the entries there at the start: a list may be appended to
  // itself, whose entries grow (and move) while they are read.
  const std::size_t count = other.entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!append(other.entries[i])) {
      return false;
    }
  }
  return true;
}

void AttitudeProfileList::setCheckingStatus(int i, CheckingStatus_e status) {
  if (validIndex(i)) {
    entries[i].checkingStatus = status;
  }
}

void AttitudeProfileList::raiseCheckingStatus(int i, CheckingStatus_e status) {
  if (validIndex(i) && entries[i].checkingStatus < status) {
    entries[i].checkingStatus = status;
  }
}

void AttitudeProfileList::resetCheckingStatus(int i) { setCheckingStatus(i, CS_NOT_CHECKED); }

bool AttitudeProfileList::getStartTime(double& t) const {
  t = entries.empty() ? 0.0 : entries.front().startTime;
  return !entries.empty();
}

bool AttitudeProfileList::getEndTime(double& t) const {
  t = entries.empty() ? 0.0 : entries.back().endTime;
  return !entries.empty();
}

const AttitudeProfileList::AttitudeProfileData_s* AttitudeProfileList::getProfileData(int i) const {
  return validIndex(i) ? &entries[i] : nullptr;
}

const AttitudeProfile* AttitudeProfileList::getProfile(int i) const {
  return validIndex(i) ? &entries[i].profile : nullptr;
}

AttitudeProfileList::ProfileType_e AttitudeProfileList::getProfileType(int i) const {
  return validIndex(i) ? entries[i].profileType : PT_PLAIN;
}

AttitudeProfileList::ProfileSubType_e AttitudeProfileList::getProfileSubType(int i) const {
  return validIndex(i) ? entries[i].profileSubType : PST_NONE;
}

int AttitudeProfileList::getProfileCompositeIndex(int i) const {
  return validIndex(i) ? entries[i].compositeIndex : 0;
}

AttitudeProfileList::CheckingStatus_e AttitudeProfileList::getProfileCheckingStatus(int i) const {
  return validIndex(i) ? entries[i].checkingStatus : CS_NOT_CHECKED;
}

double AttitudeProfileList::getProfileStartTime(int i) const { return validIndex(i) ? entries[i].startTime : 0.0; }

double AttitudeProfileList::getProfileEndTime(int i) const { return validIndex(i) ? entries[i].endTime : 0.0; }

bool AttitudeProfileList::getProfileIsDefined(int i) const {
  return validIndex(i) && entries[i].profile.getProfileDefined();
}

// The entry holding t, or -1; t lies within the list's overall span.
int AttitudeProfileList::searchIndex(double t) {
  const int count = getNrOfProfiles();
  const auto start = [this](int k) { return entries[k].startTime; };
  const auto end = [this](int k) { return entries[k].endTime; };

  const int c = cachedIndex;
  if (c >= 0) {
    if (c < count && start(c) <= t) {
      if (t <= end(c)) {
        return c;
      }
      cachedIndex = c + 1;
      if (c + 1 >= count || t < start(c + 1)) {
        return -1;
      }
      if (t <= end(c + 1)) {
        return c + 1;
      }
    }
    cachedIndex = -1;
  }

  if (count < 5) {
    for (int k = 0; k < count; ++k) {
      if (t <= end(k)) {
        return k;
      }
      if (k + 1 < count && t < start(k + 1)) {
        return -1;
      }
    }
    return -1;
  }

  int lo = 0;
  int hi = count - 1;
  int k = (count - 1) / 2;
  while (!(start(k) <= t && t <= end(k))) {
    if (t > end(k)) {
      if (k >= hi) {
        return -1;
      }
      lo = k + 1;
      if (t < start(lo)) {
        return -1;
      }
      k = (hi + lo + 1) / 2;
    } else {
      if (k <= lo) {
        return -1;
      }
      hi = k - 1;
      if (t > end(hi)) {
        return -1;
      }
      k = (lo + hi) / 2;
    }
  }
  return k;
}

bool AttitudeProfileList::getProfileIndex(double t, int& i) {
  i = -1;
  const int count = getNrOfProfiles();
  if (count == 0 || t < entries.front().startTime || t > entries.back().endTime) {
    return false;
  }
  int found = searchIndex(t);
  if (found < 0) {
    return false;
  }
  if (t == entries[found].endTime && found + 1 < count && entries[found + 1].startTime == t) {
    ++found;
  }
  cachedIndex = found;
  i = found;
  return true;
}

AttitudeValue AttitudeProfileList::getAttitudeValue(double t, AttitudeProfile::ValueType_e type) {
  int i = -1;
  if (!getProfileIndex(t, i)) {
    return AttitudeValue();
  }
  return entries[i].profile.getAttitudeValue(t, type);
}

}  // namespace sims
