// The attitude of custom and GSEP samples at any time: the block that covers
// the time, linear interpolation, the local polynomial fit with its rates and
// cache, compared with polynomials computed here through the same samples.
#include <cmath>
#include <vector>

#include "InputReaderFixture.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRCustomAttitude.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"

namespace {

const double kRef = 1.0e9;  // the pointing reference date, absolute seconds

struct Sample {
  double time;  // relative to the reference date
  double q[4];
};

// The Lagrange polynomial through the points and its derivative at t.
void lagrange(const std::vector<double>& ts, const std::vector<double>& vs, double t, double* value, double* rate) {
  *value = 0;
  *rate = 0;
  for (size_t i = 0; i < ts.size(); ++i) {
    double basis = 1;
    double derivative = 0;
    for (size_t j = 0; j < ts.size(); ++j) {
      if (j == i) continue;
      double product = 1 / (ts[i] - ts[j]);
      for (size_t k = 0; k < ts.size(); ++k)
        if (k != i && k != j) product *= (t - ts[k]) / (ts[i] - ts[k]);
      derivative += product;
      basis *= (t - ts[j]) / (ts[i] - ts[j]);
    }
    *value += vs[i] * basis;
    *rate += vs[i] * derivative;
  }
}

class CustomAttitudeTest : public InputReaderFixture {
 protected:
  void SetUp() override {
    InputReaderFixture::SetUp();
    IRPointingRefDate = kRef;
  }
  // A block of samples, valid unless said, its range that of its samples.
  static IRCustomBlock_t* block(const std::vector<Sample>& samples, bool valid = true) {
    IRCustomBlock_t* added = IRAddCustomBlock();
    for (const Sample& s : samples) IRAddCustomRecord(added, s.q, kRef + s.time);
    added->isValid = valid ? 1 : 0;
    added->startTime = samples.front().time;
    added->endTime = samples.back().time;
    return added;
  }
  static std::vector<double> linearAt(double time) {
    double q[4] = {9, 9, 9, 9};
    if (IRGetCustomAttitude(q, kRef + time) == 0) return {};
    return std::vector<double>(q, q + 4);
  }
};

TEST_F(CustomAttitudeTest, LinearAttitudeInsideValidBlocksOnly) {
  block({{0, {1, 0, 0, 0}}, {100, {0, 1, 0, 0}}, {200, {0, 0, 1, 0}}});
  block({{300, {0, 0, 0, 1}}, {400, {0.5, 0.5, 0.5, 0.5}}});
  EXPECT_EQ(IRGetCustomBlockAdded(), 1);
  EXPECT_DOUBLE_EQ(IRCustomBlock[0]->record[1]->timeEntry->time, 100);  // kept relative to the reference date
  struct {
    double time;
    std::vector<double> q;
  } const cases[] = {
      {0, {1, 0, 0, 0}},
      {100, {0, 1, 0, 0}},
      // Not renormalised.
      {50, {0.5, 0.5, 0, 0}},
      {175, {0, 0.25, 0.75, 0}},
      {350, {0.25, 0.25, 0.25, 0.75}},
      {-1, {}},
      {250, {}},  // between the blocks
      {401, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(linearAt(c.time), c.q) << c.time;
}

TEST_F(CustomAttitudeTest, BlocksThatGiveNoAttitude) {
  // The scan stops at the first block that is not valid.
  block({{0, {1, 0, 0, 0}}, {100, {0, 1, 0, 0}}}, false);
  block({{200, {1, 0, 0, 0}}, {300, {0, 1, 0, 0}}});
  EXPECT_TRUE(linearAt(250).empty());
  InputReaderCleanup();
  // A single sample has no interval, even at its own time.
  block({{0, {1, 0, 0, 0}}});
  double q[4];
  double rates[4];
  EXPECT_TRUE(linearAt(0).empty());
  EXPECT_EQ(IRGetCustomAtt3rdOrder(q, rates, kRef), 0);
  InputReaderCleanup();
  // A sample still timed by its event.
  IRCustomBlock_t* timed = block({{0, {1, 0, 0, 0}}, {100, {0, 1, 0, 0}}, {200, {0, 0, 1, 0}}});
  timed->record[2]->timeKind = IR_EVENT_ENTRY;
  EXPECT_TRUE(linearAt(150).empty());
}

TEST_F(CustomAttitudeTest, ThirdOrderFitThroughTheNeighbouringSamples) {
  // Component 0 follows a cubic, 1 is constant, 2 and 3 are arbitrary.
  auto cubic = [](double t) { return 0.1 + 0.002 * t - 1.0e-5 * t * t + 2.0e-8 * t * t * t; };
  std::vector<Sample> samples;
  const double values2[] = {0.3, -0.2, 0.4, 0.1, -0.5};
  const double values3[] = {-0.9, 0.9, -0.9, 0.9, -0.9};
  for (int i = 0; i < 5; ++i) samples.push_back({100.0 * i, {cubic(100.0 * i), 0.5, values2[i], values3[i]}});
  block(samples);
  std::vector<double> ts;
  for (const Sample& s : samples) ts.push_back(s.time);
  // Per time: the samples the fit runs through (b-1 to b+2 that exist).
  struct {
    double time;
    int first;
    int last;
  } const cases[] = {{30, 0, 2}, {150, 0, 3}, {170, 0, 3}, {250, 1, 4}, {399, 2, 4}, {100, 0, 3}, {50, 0, 2}};
  for (const auto& c : cases) {
    double q[4];
    double rates[4];
    ASSERT_EQ(IRGetCustomAtt3rdOrder(q, rates, kRef + c.time), 1) << c.time;
    const std::vector<double> times(ts.begin() + c.first, ts.begin() + c.last + 1);
    for (int component = 0; component < 4; ++component) {
      std::vector<double> values;
      for (int i = c.first; i <= c.last; ++i) values.push_back(samples[static_cast<size_t>(i)].q[component]);
      double value = 0;
      double rate = 0;
      lagrange(times, values, c.time, &value, &rate);
      value = std::fmax(-1.0, std::fmin(1.0, value));
      EXPECT_NEAR(q[component], value, 1e-12) << c.time << " component " << component;
      EXPECT_NEAR(rates[component], rate, 1e-12) << c.time << " component " << component;
    }
    // Four samples reproduce the cubic; a constant has no rate.
    if (c.last - c.first == 3) {
      EXPECT_NEAR(q[0], cubic(c.time), 1e-12) << c.time;
    }
    EXPECT_DOUBLE_EQ(q[1], 0.5);
    EXPECT_EQ(rates[1], 0);
  }
}

TEST_F(CustomAttitudeTest, ThreeSamplesGiveOneQuadraticForBothIntervals) {
  block({{0, {0.2, 0, 0, 1}}, {60, {0.8, 0, 0, 1}}, {180, {-0.4, 0, 0, 1}}});
  for (const double time : {20.0, 120.0, 60.0}) {
    double q[4];
    double rates[4];
    ASSERT_EQ(IRGetCustomAtt3rdOrder(q, rates, kRef + time), 1);
    double value = 0;
    double rate = 0;
    lagrange({0, 60, 180}, {0.2, 0.8, -0.4}, time, &value, &rate);
    EXPECT_NEAR(q[0], value, 1e-12) << time;
    EXPECT_NEAR(rates[0], rate, 1e-12) << time;
  }
}

TEST_F(CustomAttitudeTest, ComputedCoefficientsOfTwoToFourSamples) {
  double coefficients[4];
  double reference = 0;
  double range = 0;
  double minimum = 0;
  double valueRange = 0;
  const double times[] = {10, 20, 30, 50};
  const double values[] = {0.5, 0.7, 0.6, 0.2};
  IRComputeCoefficients(2, times, values, coefficients, &reference, &range, &minimum, &valueRange);
  EXPECT_EQ(reference, 10);
  EXPECT_EQ(range, 10);
  EXPECT_DOUBLE_EQ(minimum, 0.5);
  EXPECT_DOUBLE_EQ(valueRange, 0.2);
  EXPECT_NEAR(coefficients[0], 0, 1e-12);
  EXPECT_NEAR(coefficients[1], 1, 1e-12);
  EXPECT_NEAR(IRComputeValue(2, coefficients, 15, reference, range, minimum, valueRange), 0.6, 1e-12);
  IRComputeCoefficients(4, times, values, coefficients, &reference, &range, &minimum, &valueRange);
  EXPECT_EQ(range, 40);
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(IRComputeValue(4, coefficients, times[i], reference, range, minimum, valueRange), values[i], 1e-12) << i;
  const double flat[] = {0.3, 0.3, 0.3};
  IRComputeCoefficients(3, times, flat, coefficients, &reference, &range, &minimum, &valueRange);
  EXPECT_EQ(valueRange, 0);
  EXPECT_EQ(IRComputeValue(3, coefficients, 25, reference, range, minimum, valueRange), 0.3);
}

TEST_F(CustomAttitudeTest, GSEPAttitudeOfTheFileThatMatchesTheRequest) {
  for (const int version : {7, 8}) {
    IRGSEPFile_t* file = IRNewRecord(IRGSEPFile, IRNrOfGSEPFiles);
    file->eclipticFlag = 1;
    file->northFlag = 2;
    file->hgaFlag = 1;
    file->version = version;
    IRCustomBlock_t* samples = IRNewRecord(file->block, file->nrOfBlocks);
    const double q0[4] = {1, 0, 0, 0};
    const double q1[4] = {version == 7 ? 0.0 : 0.5, 1, 0, 0};
    // Read with absolute times, converted below.
    IRAddCustomRecord(samples, q0, 2 * kRef);
    IRAddCustomRecord(samples, q1, 2 * kRef + 100);
    samples->isValid = 1;
    samples->startTime = 0;
    samples->endTime = 100;
  }
  IRConvertGSEPRecords();
  EXPECT_DOUBLE_EQ(IRGSEPFile[1]->block[0]->record[1]->timeEntry->time, 100);
  PTRRequest_t request{};
  request.gsepVersionGiven = 1;
  request.gsepVersion = 8;
  request.ecliptic = 1;
  request.north = 2;
  request.hga = 1;
  double q[4];
  double rates[4];
  ASSERT_EQ(IRGetGSEPAttitude(&request, q, kRef + 50), 1);
  EXPECT_DOUBLE_EQ(q[0], 0.75);
  ASSERT_EQ(IRGetGSEPAtt3rdOrder(&request, q, rates, kRef + 50), 1);
  EXPECT_NEAR(q[0], 0.75, 1e-12);
  EXPECT_NEAR(rates[0], -0.005, 1e-12);
  // Another request of the other file is not answered from the cache.
  PTRRequest_t other = request;
  other.gsepVersion = 7;
  ASSERT_EQ(IRGetGSEPAtt3rdOrder(&other, q, rates, kRef + 50), 1);
  EXPECT_NEAR(q[0], 0.5, 1e-12);
  other.hga = 2;
  EXPECT_EQ(IRGetGSEPAttitude(&other, q, kRef + 50), 0);
  other.hga = 0;
  EXPECT_EQ(IRGetGSEPAtt3rdOrder(&other, q, rates, kRef + 50), 0);
}

}  // namespace
