#include "interface/reporting/JsonText.h"

#include <nlohmann/json.hpp>

namespace qent {

std::string compactJson(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string indentedJson(const nlohmann::json& value) {
  return value.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace qent
