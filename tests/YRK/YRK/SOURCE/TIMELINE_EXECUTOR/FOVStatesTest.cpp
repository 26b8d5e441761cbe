#include <string>
#include <vector>

#include "ExecutorFixture.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEActions.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEGlobals.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEResourceSide.h"
#include "YRK/YRK/SOURCE/TIMELINE_EXECUTOR/TEStates.h"

// Field-of-view states of tests/fixtures/YRK/executor/constraints.edf: RECT is
// active in SCIENCE and images while the detector is on; SLIT (10 x 4 degrees,
// 11 x 5 pixels) has a window set by WIN_LEFT (pixels) and WIN_RIGHT
// (degrees) and constant bottom and top edges, images in the step EXPOSE begins, takes its pitch from the
// detector's state (7 degrees when on), its yaw from TILT and a roll of 2.
namespace {

class FOVStatesTest : public ExecutorFixture {
 protected:
  void SetUp() override {
    ExecutorFixture::SetUp();
    describeFixture("constraints.edf");
  }
  TEFOV_t* fov(const char* label) const {
    TEExperiment_t* obs = experiment("OBS");
    for (int f = 0; f < obs->nrOfFOVs; ++f)
      if (std::string(obs->fovs[f]->description->label) == label) return obs->fovs[f];
    return nullptr;
  }
  static void setReal(const char* parameter, double value) {
    DRParamValue_t& state = TEStateParam[TEGetStateParamID("OBS", parameter)]->value;
    state.valueType = DR_VALUE_REAL;
    state.realValue = value;
  }
  // The states of the step, computed afresh.
  void recompute() {
    TEInitialFOVStatesComputed = 0;
    TECheckFOVStates();
  }
};

TEST_F(FOVStatesTest, WindowEdgesFollowTheirParametersInsideTheField) {
  initialise();
  struct Case {
    double left, right;  // WIN_LEFT (pixels), WIN_RIGHT (degrees)
    double expectedLeft, expectedRight;
  };
  const Case cases[] = {
      {0.0, 3.0, -5.0, 3.0},    // pixel 0 is the left edge of the field
      {2.4, 4.5, -3.0, 4.5},    // pixels snap to the grid of 1 degree
      {2.6, 5.0, -2.0, 5.0},
      {10.0, 6.0, 5.0, 5.0},    // pixel n - 1 is the right edge; beyond the field keeps the default
      {11.0, -6.0, -5.0, 5.0},  // a pixel past the last and a right edge below the field keep the defaults
      {-1.0, -4.0, -5.0, -4.0},
      {9.0, -4.0, -4.0, 4.0},   // crossed edges are exchanged
  };
  for (const Case& c : cases) {
    setReal("WIN_LEFT", c.left);
    setReal("WIN_RIGHT", c.right);
    recompute();
    const TESubView_t* view = fov("SLIT")->subView;
    EXPECT_DOUBLE_EQ(view->left.edge, c.expectedLeft) << c.left << " " << c.right;
    EXPECT_DOUBLE_EQ(view->right.edge, c.expectedRight) << c.left << " " << c.right;
    // Constant edges stay where the description placed them.
    EXPECT_EQ(view->bottom.edge, view->bottom.definition->position);
    EXPECT_EQ(view->top.edge, view->top.definition->position);
  }
}

TEST_F(FOVStatesTest, ActiveImagingAndAnglesFollowModesStatesAndActions) {
  action(5.0, "OBS", "EXPOSE");
  initialise();
  setReal("TILT", 1.5);
  struct Row {
    double time;
    const char* mode;  // switched to before the step, null: unchanged
    int rectActive, rectImaging, slitActive, slitImaging;
    double pitch;
  };
  const Row rows[] = {
      {0.0, nullptr, 0, 0, 0, 0, 0.0},  {1.0, "SCIENCE", 1, 1, 1, 0, 7.0}, {5.0, nullptr, 1, 1, 1, 1, 7.0},
      {6.0, nullptr, 1, 1, 1, 0, 7.0},  {8.0, "IDLE", 0, 0, 0, 0, 0.0},
  };
  for (const Row& row : rows) {
    if (row.mode != nullptr) TEUpdateMode("OBS", row.mode, "TESTER", TE_CHANGE_DIRECT);
    step(row.time);
    EXPECT_EQ(fov("RECT")->active, row.rectActive) << row.time;
    EXPECT_EQ(fov("RECT")->imaging, row.rectImaging) << row.time;
    EXPECT_EQ(fov("SLIT")->active, row.slitActive) << row.time;
    EXPECT_EQ(fov("SLIT")->imaging, row.slitImaging) << row.time;
    EXPECT_EQ(fov("SLIT")->pitch.value, row.pitch) << row.time;
    EXPECT_EQ(fov("SLIT")->yaw.value, 1.5) << row.time;
    EXPECT_EQ(fov("SLIT")->roll.value, 2.0) << row.time;
  }
  // Without a change of the experiment the states are not looked at again.
  setReal("TILT", -3.0);
  step(9.0);
  EXPECT_EQ(fov("SLIT")->yaw.value, 1.5);
  experiment("OBS")->changes.resourcesChanged = 1;
  TECheckFOVStates();
  EXPECT_EQ(fov("SLIT")->yaw.value, -3.0);
}

}  // namespace
