/*
 * Puts a fresh plugin interface around each test and gives the tests a recording plugin, an
 * editable plugin description and a way to read a refusal as text.
 */
#include "PluginFixture.h"

#include <stdexcept>

#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRKNG/src/Core/YRKNGSingletons.h"

std::uint32_t TestPlugin::record(std::uint32_t number) {
  char text[48];
  // %g drops trailing zeros, so trigger 1 at time 10.0 is recorded as "1@10".
  std::snprintf(text, sizeof text, "%u@%g", number, api->getSimTime());
  calls.push_back(text);
  if (onTrigger) onTrigger(number);
  return 0;
}

void PluginFixture::SetUp() {
  ExecutorFixture::SetUp();
  yrkng::YRKNGSingletons::destroy();
}

void PluginFixture::TearDown() {
  yrkng::YRKNGSingletons::destroy();
  ExecutorFixture::TearDown();
}

void PluginFixture::describePlugins(const std::string& library) {
  std::string edf = qent_test::readText(qent_test::fixturePath("YRK/plugins/plugin.edf"));
  const std::string line = "  LoadLibrary: qent_sim_plugin\n";
  // If the fixture lost this exact line, find would give npos and replace would throw
  // std::out_of_range.
  edf.replace(edf.find(line), line.size(), library.empty() ? "" : "  LoadLibrary: " + library + "\n");
  describe(edf);
}

TestPlugin* PluginFixture::addPlugin(std::function<void(yrkng::IPluginApi&, TestPlugin&)> registration) {
  TestPlugin* plugin = new TestPlugin();
  plugin->onInitialise = std::move(registration);
  api().initialisePlugin("PLG", "test_plugin", plugin);
  return plugin;
}

std::string PluginFixture::failure(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& error) {
    return error.what();
  }
  // An exception with an empty text would look like success.
  return "";
}
