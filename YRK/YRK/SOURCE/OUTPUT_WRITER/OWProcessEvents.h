#pragma once

// The process events of a run: the input occurrences of the configuration's
// resolve-to event, by which "conflicts.out" locates each conflict.
void OWBuildProcessEvents();
void OWClearProcessEvents();
int OWGetNrOfProcessEvents();
int OWGetProcessEvent(int index);       // index into the event handler's input list
int OWGetProcessEventState(int index);  // the state value it was counted with
