#pragma once

// The experiment engine's version text: three numbers, an underscore and a
// revision code. One text for every place that names the engine's version
// (the log's start, the report headers, the event files, the timelines), so
// that a report is matched with the run that wrote it.
inline constexpr const char* kYrkEngineVersion = "9.3.29_487dc46";
