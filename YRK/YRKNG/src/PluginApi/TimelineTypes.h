#pragma once

#include <cstdint>

namespace yrkng {

// What a timeline entry instance stands for. Fixed at construction; part of
// the experiment plugins' binary interface, hence a 32-bit enumeration.
enum TimelineInstanceType_e : int32_t {
  TIMELINE_ENTRY_INSTANCE = 0,  // any entry that is not one of the three below
  OBSERVATION_INSTANCE = 1,
  ACTIVITY_INSTANCE = 2,
  ACTION_INSTANCE = 3
};

// How deep expansion goes: 0 expands nothing, 1 and above expand observations,
// 2 and above activities as well.
typedef uint32_t CGExpLevel_t;

}  // namespace yrkng
