#pragma once

#include <string>
#include <vector>

#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"

// The executor initialised on tests/fixtures/YRK/executor/storage.edf: a mass
// memory SSMM with the stores CAM (500 MB, packets of 1024 bytes), HKSTORE
// (housekeeping, 50 MB, 512 bytes), SPARE (100 MB, 1024 bytes, FTS 3 of 10 MB)
// and SEL (selective), a camera CAM that sends to it and an altimeter ALTIM,
// with the buses PAYLOAD and ENGINEERING. Flows are built by hand, so that
// each test says exactly where its data go.
class StorageFixture : public ExecutorFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  int ssmm() const;
  int storeIndex(const char* label) const;
  TEDataStore_t* store(const char* label) const;
  static double fill(const TEDataStore_t* s);
  static void setFill(TEDataStore_t* s, double megabytes);
  static double left(const TEDataStore_t* s);  // accumulated volume that left the store
  static double accumulated(const TEExperiment_t* e);
  // The current date at a time relative to the reference date.
  void at(double relative);
  // A flow of `type` (DR_DATAFLOW_*) to a store of SSMM (null: to SSMM itself).
  TEFlowData_t flowTo(int type, const char* storeLabel, int kind = TE_FLOW_DIRECT) const;
  // The conflicts recorded since the last reset, as ExecutorFixture::conflicts.
  std::vector<std::string> currentConflicts();
  TEFile_t* closedFile(TEDataStore_t* s, const char* name, double bytes);
};
