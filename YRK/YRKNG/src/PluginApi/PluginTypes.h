#pragma once

// The enumerations exchanged with simulation plugins. Their values are part of
// the binary interface with plugin libraries: never renumber them.

namespace yrkng {

// The occurrence a trigger waits for; the comment gives the element text a
// registration names.
enum TriggerType_t {
  TT_ACTION_START = 0,             // action label
  TT_ACTION_STOP = 1,              // action label
  TT_MODE_TRANSITION = 2,          // "FROM TO" mode labels
  TT_MODE_START = 3,               // mode label
  TT_MODE_STOP = 4,                // mode label
  TT_MODULE_STATE_TRANSITION = 5,  // "MODULE FROM TO"
  TT_MODULE_STATE_START = 6,       // "MODULE STATE"
  TT_MODULE_STATE_STOP = 7,        // "MODULE STATE"
  TT_CONSTRAINT_START = 8,         // constraint label
  TT_CONSTRAINT_STOP = 9,          // constraint label
  TT_EVENT_ACTIVE = 10,            // event label, optionally followed by an item label
  TT_EVENT_INACTIVE = 11,          // event label, optionally followed by an item label
  TT_EXTERNAL = 12,                // any text
  TT_END_OF_TIMELINE = 13,         // any text
  TT_VC_DOWNLINK_START = 14        // virtual-channel label
};

// What an input reads from the engine before its trigger's function runs.
enum InputParmType_t {
  IPT_ACTION_PARAMETER = 0,
  IPT_STATE_PARAMETER = 1,
  IPT_MODE = 2,
  IPT_MODULE_STATE = 3,
  IPT_EVENT = 4,
  IPT_MEMORY = 5,
  IPT_ENVIRONMENT = 6,
  IPT_CONSTRAINT = 7,
  IPT_LAST_POWER = 8,
  IPT_LAST_DATARATE_UPLOAD = 9,
  IPT_LAST_DATARATE_DOWNLOAD = 10,
  IPT_ACTION_STATUS = 11,
  IPT_MTL_TOTAL = 12,
  IPT_MTL_PERIOD = 13,
  IPT_ACCUMULATED_MEMORY = 14
};

// The resource an output imposes, and on what.
enum ResourceType_t { RT_POWER = 0, RT_DATA_RATE = 1, RT_DATA_VOLUME = 2 };
enum ResourceLevel_t { RL_MODE = 0, RL_MODULE_STATE = 1, RL_ACTION = 2 };

// The engine state an output item changes.
enum OutputUpdate_t {
  OU_MODE = 0,
  OU_MODULE_STATE = 1,
  OU_CONSTRAINT = 2,
  OU_STATE_PARAMETER = 3,
  OU_MEMORY = 4,
  OU_ACTION_DURATION = 5,
  OU_EXPERIMENT_DATA_RATE = 6
};

}  // namespace yrkng
