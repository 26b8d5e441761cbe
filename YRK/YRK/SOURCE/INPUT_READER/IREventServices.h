#pragma once

// What the input reader and the pointing handler ask of the event handler
// while a timeline is read. The event handler sits above both: it registers
// its functions when the program starts (its part
// qent_yrk_event_reader_services, or a test's double of it), so that the
// readers include nothing of it. Unregistered, each call reports an Error in
// the input reader's buffer and answers as for nothing found, rather than
// passing over the work in silence.

struct IREventEntry_s;

typedef struct {
  // The absolute time of the single occurrence a counted event reference
  // names: 1 and the time when found, else 0.
  int (*executionTime)(struct IREventEntry_s* eventEntry, double* absoluteTime);
  // The check of the custom pointing data: 1 when the data may be executed,
  // else 0.
  int (*checkCustomData)();
  // The pointing-request events: cleared before each publication of the
  // requests, then one added per published observation.
  void (*resetPointingEvents)();
  void (*addPointingEvent)(int identifier, double startDate, double duration);
} IREventServices_t;

void IRRegisterEventServices(const IREventServices_t& services);

int IREventExecutionTime(struct IREventEntry_s* eventEntry, double* absoluteTime);
int IREventCheckCustomData();
void IRResetPointingEvents();
void IRAddPointingEvent(int identifier, double startDate, double duration);

