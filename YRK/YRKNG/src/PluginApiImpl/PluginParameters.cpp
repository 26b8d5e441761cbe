#include <cstring>
#include <stdexcept>

#include "YRK/YRK/SOURCE/INPUT_READER/InputReader.h"
#include "YRK/YRKNG/src/PluginApiImpl/PluginHelpers.h"

namespace {

char* copyOf(const char* text) {
  const std::size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace

PluginParameters::~PluginParameters() {
  for (std::uint64_t i = 0; i < count; ++i) {
    delete[] entries[i].key;
    delete[] entries[i].value;
  }
  delete[] entries;
}

void PluginParameters::resize(std::uint64_t n) {
  Parameters_t* grown = new Parameters_t[n]();
  for (std::uint64_t i = 0; i < count; ++i) grown[i] = entries[i];
  delete[] entries;
  entries = grown;
  capacity = n;
}

void PluginParameters::addParameter(const std::string& key, const std::string& value) {
  if (count == capacity) resize(capacity == 0 ? 1 : 2 * capacity);
  setKeyValue(entries[count], key.c_str(), value.c_str());
  ++count;
}

void PluginParameters::setKeyValue(Parameters_t& entry, const char* key, const char* value) {
  char* newKey = copyOf(key);
  char* newValue = copyOf(value);
  delete[] entry.key;
  delete[] entry.value;
  entry.key = newKey;
  entry.value = newValue;
}

const PluginParameters::Parameters_t& PluginParameters::at(std::uint64_t index) const {
  if (index >= count) throw std::out_of_range("Index out of range");
  return entries[index];
}

void PluginParameters::setParameter(std::uint64_t index, const std::string& key, const std::string& value) {
  at(index);
  setKeyValue(entries[index], key.c_str(), value.c_str());
}

std::string PluginParameters::getKey(std::uint64_t index) const { return at(index).key; }
std::string PluginParameters::getValue(std::uint64_t index) const { return at(index).value; }

const char* PluginParameters::findValue(const std::string& key) const {
  for (std::uint64_t i = 0; i < count; ++i)
    if (key == entries[i].key) return entries[i].value;
  return nullptr;
}

PluginParameters* PluginParameters::fromInputReader() {
  auto* parameters = new PluginParameters();
  for (int i = 0; i < IRGetNrOfPluginParameters(); ++i) {
    const IRPluginParameter_t* parameter = IRGetPluginParameter(i);
    if (parameter != nullptr) parameters->addParameter(parameter->name, parameter->value);
  }
  return parameters;
}
