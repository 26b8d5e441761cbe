/*
 * Translates between names and ids of environment objects and frames, and reads single set-up
 * fields by id. An id is the item's position in the objects or frames vector, so it is tied to the
 * set-up in force when it was obtained. Two templates do the work for both vectors: a name that is
 * not found gives a silent false, while a bad id is reported as an error.
 */
#include "attitude/spice/EnvironmentHandler.h"

#include "attitude/config/StringUtils.h"

// Objects and frames by name, and their set-up fields by id.

namespace sims {

namespace {

const char* const kInvalidObject = "Invalid environment object";
const char* const kInvalidFrame = "Invalid environment frame";

}  // namespace

// Linear search in which the lowest index wins when names are repeated. An empty name matches
// nothing, and id is left unchanged on failure.
template <class Item>
bool EnvironmentHandler::findByName(const std::vector<Item>& items, const std::string& name, int& id) const {
  if (name.empty()) {
    return false;
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (StringUtils::equals(items[i].name, name, caseSensitive)) {
      id = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

// The caller evaluates valid beforehand, so items[id] is indexed only for an accepted id. On
// failure value keeps its old content.
template <class Item, class Field>
bool EnvironmentHandler::checkedField(bool valid, const char* invalid, const std::vector<Item>& items, int id,
                                      Field Item::*field, Field& value) const {
  if (!valid) {
    reportError(invalid, 0.0);
    return false;
  }
  value = items[id].*field;
  return true;
}

bool EnvironmentHandler::getEnvObjectId(const std::string& name, int& id) const {
  return findByName(objects, name, id);
}

bool EnvironmentHandler::getEnvObjectName(int id, std::string& name) const {
  return checkedField(isEnvObjectValid(id), kInvalidObject, objects, id, &EnvironmentObject_s::name, name);
}

bool EnvironmentHandler::getEnvObjectIsBody(int id, bool& isBody) const {
  return checkedField(isEnvObjectValid(id), kInvalidObject, objects, id, &EnvironmentObject_s::isBody, isBody);
}

bool EnvironmentHandler::getEnvFrameId(const std::string& name, int& id) const {
  return findByName(frames, name, id);
}

bool EnvironmentHandler::getEnvFrameName(int id, std::string& name) const {
  return checkedField(isEnvFrameValid(id), kInvalidFrame, frames, id, &EnvironmentFrame_s::name, name);
}

bool EnvironmentHandler::getEnvFrameRefFrame(int id, ReferenceFrame_e& refFrame) const {
  return checkedField(isEnvFrameValid(id), kInvalidFrame, frames, id, &EnvironmentFrame_s::refFrame, refFrame);
}

bool EnvironmentHandler::getEnvFrameIsDynamic(int id, bool& isDynamic) const {
  return checkedField(isEnvFrameValid(id), kInvalidFrame, frames, id, &EnvironmentFrame_s::isDynamic, isDynamic);
}

}  // namespace sims
