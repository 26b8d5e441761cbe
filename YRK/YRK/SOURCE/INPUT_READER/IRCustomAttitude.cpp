// Custom and GSEP attitude samples and the attitude at any time inside a block.
#include "YRK/YRK/SOURCE/INPUT_READER/IRCustomAttitude.h"

#include <cmath>
#include <cstring>

#include "YRK/YRK/SOURCE/INPUT_READER/IRCreation.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IREventServices.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRList.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRState.h"

namespace {

const int kComponents = 4;
const int kMaxSamples = 4;
const double kPivotLimit = 1e-12;
const double kCoefficientLimit = 1e-6;

// The fit of one kind of attitude: the block and interval it was built for,
// and per component the polynomial with its normalisation.
struct Fit {
  int blockIndex = -1;
  int recordIndex = -1;  // the left sample of the interval
  bool hasCoefficients = false;
  int nrOfSamples[kComponents] = {};
  double coefficients[kComponents][kMaxSamples] = {};
  double referenceTime[kComponents] = {};
  double timeRange[kComponents] = {};
  double minimumValue[kComponents] = {};
  double valueRange[kComponents] = {};
};

Fit customFit;
Fit gsepFit;
int gsepFileOfFit = -1;
const PTRRequest_t* gsepRequestOfFit = nullptr;

double clamp(double value) { return value < -1.0 ? -1.0 : value > 1.0 ? 1.0 : value; }

// A sample's time; false while it is still an event reference.
bool sampleTime(const IRCustomBlock_t* block, int index, double* time) {
  const IRCustomRecord_t* record = block->record[index];
  if (record->timeKind != IR_TIME_ENTRY || record->timeEntry == nullptr) return false;
  *time = record->timeEntry->time;
  return true;
}

// The first valid block that covers the time; the scan ends at the first
// block that is not valid. A block needs two samples to have an interval.
int findBlock(IRCustomBlock_t** blocks, int count, double time) {
  for (int b = 0; b < count; ++b) {
    const IRCustomBlock_t* block = blocks[b];
    if (block->isValid == 0) return -1;
    if (block->startTime <= time && time <= block->endTime) return block->nrOfRecords >= 2 ? b : -1;
  }
  return -1;
}

// The left sample of the interval holding the time, by bisection; -1 when a
// sample time is not known.
int findInterval(const IRCustomBlock_t* block, double time) {
  int low = 0;
  int high = block->nrOfRecords - 1;
  double lowTime = 0;
  double highTime = 0;
  if (!sampleTime(block, low, &lowTime) || !sampleTime(block, high, &highTime)) return -1;
  while (high - low > 1) {
    const int middle = (low + high) / 2;
    double middleTime = 0;
    if (!sampleTime(block, middle, &middleTime)) return -1;
    if (middleTime <= time) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

bool interpolate(const IRCustomBlock_t* block, int b, double time, double quaternion[4]) {
  double t0 = 0;
  double t1 = 0;
  if (!sampleTime(block, b, &t0) || !sampleTime(block, b + 1, &t1)) return false;
  const double u = t1 > t0 ? (time - t0) / (t1 - t0) : 0.0;
  for (int c = 0; c < kComponents; ++c)
    quaternion[c] = clamp((1 - u) * block->record[b]->quaternion[c] + u * block->record[b + 1]->quaternion[c]);
  return true;
}

bool insideInterval(const IRCustomBlock_t* block, int b, double time) {
  double t0 = 0;
  double t1 = 0;
  return b >= 0 && b + 1 < block->nrOfRecords && sampleTime(block, b, &t0) && sampleTime(block, b + 1, &t1) &&
         t0 <= time && time <= t1;
}

// The fit of the interval starting at sample b: the samples b-1 to b+2 that exist.
bool computeFit(const IRCustomBlock_t* block, int b, Fit& fit) {
  const int first = b >= 1 ? b - 1 : b;
  const int last = b + 2 < block->nrOfRecords ? b + 2 : b + 1;
  const int n = last - first + 1;
  double times[kMaxSamples];
  for (int i = 0; i < n; ++i)
    if (!sampleTime(block, first + i, &times[i])) return false;
  for (int c = 0; c < kComponents; ++c) {
    double values[kMaxSamples];
    for (int i = 0; i < n; ++i) values[i] = block->record[first + i]->quaternion[c];
    fit.nrOfSamples[c] = n;
    IRComputeCoefficients(n, times, values, fit.coefficients[c], &fit.referenceTime[c], &fit.timeRange[c],
                          &fit.minimumValue[c], &fit.valueRange[c]);
  }
  fit.recordIndex = b;
  fit.hasCoefficients = true;
  return true;
}

void evaluate(const Fit& fit, double time, double quaternion[4], double rates[4]) {
  for (int c = 0; c < kComponents; ++c) {
    const int n = fit.nrOfSamples[c];
    const double* coefficient = fit.coefficients[c];
    quaternion[c] = clamp(IRComputeValue(n, coefficient, time, fit.referenceTime[c], fit.timeRange[c],
                                         fit.minimumValue[c], fit.valueRange[c]));
    rates[c] = 0;
    if (n < 2 || fit.timeRange[c] == 0) continue;
    const double u = (time - fit.referenceTime[c]) / fit.timeRange[c];
    double derivative = 0;
    double power = 1;
    for (int k = 1; k < n; ++k) {
      derivative += k * coefficient[k] * power;
      power *= u;
    }
    rates[c] = fit.valueRange[c] / fit.timeRange[c] * derivative;
  }
}

// The fitted attitude of the blocks at the (relative) time, through the cache.
bool fitted(IRCustomBlock_t** blocks, int count, bool searchAgain, double time, Fit& fit, double quaternion[4],
            double rates[4]) {
  const IRCustomBlock_t* cached = fit.blockIndex >= 0 && fit.blockIndex < count ? blocks[fit.blockIndex] : nullptr;
  if (!searchAgain && cached != nullptr && fit.hasCoefficients && insideInterval(cached, fit.recordIndex, time)) {
    evaluate(fit, time, quaternion, rates);
    return true;
  }
  if (!searchAgain && cached != nullptr && fit.recordIndex >= 0 && insideInterval(cached, fit.recordIndex + 1, time)) {
    if (!computeFit(cached, fit.recordIndex + 1, fit)) return false;
    evaluate(fit, time, quaternion, rates);
    return true;
  }
  fit.hasCoefficients = false;
  const int b = findBlock(blocks, count, time);
  if (b < 0) return false;
  const int interval = findInterval(blocks[b], time);
  if (interval < 0) return false;
  fit.blockIndex = b;
  if (!computeFit(blocks[b], interval, fit)) return false;
  evaluate(fit, time, quaternion, rates);
  return true;
}

bool linear(IRCustomBlock_t** blocks, int count, double time, double quaternion[4]) {
  const int b = findBlock(blocks, count, time);
  if (b < 0) return false;
  const int interval = findInterval(blocks[b], time);
  return interval >= 0 && interpolate(blocks[b], interval, time, quaternion);
}

// The GSEP file of a request: its flags and version; -1 when none matches or
// the request is not a complete GSEP request.
int gsepFileOf(const PTRRequest_t* request) {
  if (request == nullptr || request->gsepVersionGiven == 0 || request->ecliptic == 0 || request->north == 0 ||
      request->hga == 0)
    return -1;
  for (int f = 0; f < IRNrOfGSEPFiles; ++f) {
    const IRGSEPFile_t* file = IRGSEPFile[f];
    if (file->eclipticFlag == request->ecliptic && file->northFlag == request->north && file->hgaFlag == request->hga &&
        file->version == request->gsepVersion)
      return f;
  }
  return -1;
}

}  // namespace

IRCustomBlock_t* IRAddCustomBlock() {
  IRCustomBlock_t* block = IRNewRecord(IRCustomBlock, IRNrOfCustomBlocks);
  if (block != nullptr) IRCustomBlockAdded = 1;
  return block;
}

IRCustomRecord_t* IRAddCustomRecord(IRCustomBlock_t* block, const double quaternion[4], double time) {
  if (block == nullptr) return nullptr;
  IRTimeEntry_t* timeEntry = IRCreateTimeEntry(IR_UTC, time - IRPointingRefDate);
  if (timeEntry == nullptr) return nullptr;
  IRCustomRecord_t* record = IRNewRecord(block->record, block->nrOfRecords);
  if (record == nullptr) {
    IRFreeTimeEntry(timeEntry);
    return nullptr;
  }
  record->timeKind = IR_TIME_ENTRY;
  record->timeEntry = timeEntry;
  std::memcpy(record->quaternion, quaternion, sizeof record->quaternion);
  return record;
}

int IRCheckCustomData() { return IREventCheckCustomData(); }

void IRConvertGSEPRecords() {
  for (int f = 0; f < IRNrOfGSEPFiles; ++f) {
    for (int b = 0; b < IRGSEPFile[f]->nrOfBlocks; ++b) {
      const IRCustomBlock_t* block = IRGSEPFile[f]->block[b];
      for (int r = 0; r < block->nrOfRecords; ++r) {
        IRCustomRecord_t* record = block->record[r];
        if (record->timeKind == IR_TIME_ENTRY && record->timeEntry != nullptr)
          record->timeEntry->time -= IRPointingRefDate;
      }
    }
  }
}

int IRGetCustomAttitude(double quaternion[4], double time) {
  return linear(IRCustomBlock, IRNrOfCustomBlocks, time - IRPointingRefDate, quaternion) ? 1 : 0;
}

int IRGetGSEPAttitude(const PTRRequest_t* pointingRequest, double quaternion[4], double time) {
  const int f = gsepFileOf(pointingRequest);
  if (f < 0) return 0;
  return linear(IRGSEPFile[f]->block, IRGSEPFile[f]->nrOfBlocks, time - IRPointingRefDate, quaternion) ? 1 : 0;
}

int IRGetCustomAtt3rdOrder(double quaternion[4], double rates[4], double time) {
  customFit.blockIndex = IRCustomBlockIndex;
  const bool found = fitted(IRCustomBlock, IRNrOfCustomBlocks, false, time - IRPointingRefDate, customFit, quaternion,
                            rates);
  IRCustomBlockIndex = customFit.blockIndex;
  return found ? 1 : 0;
}

int IRGetGSEPAtt3rdOrder(const PTRRequest_t* pointingRequest, double quaternion[4], double rates[4], double time) {
  const int f = gsepFileOf(pointingRequest);
  if (f < 0) return 0;
  const bool searchAgain = f != IRGSEPFileIndex || f != gsepFileOfFit || pointingRequest != gsepRequestOfFit;
  IRGSEPFileIndex = gsepFileOfFit = f;
  gsepRequestOfFit = pointingRequest;
  return fitted(IRGSEPFile[f]->block, IRGSEPFile[f]->nrOfBlocks, searchAgain, time - IRPointingRefDate, gsepFit,
                quaternion, rates)
             ? 1
             : 0;
}

void IRComputeCoefficients(int nrOfSamples, const double* times, const double* values, double* coefficients,
                           double* referenceTime, double* timeRange, double* minimumValue, double* valueRange) {
  const int n = nrOfSamples < 1 ? 1 : nrOfSamples > kMaxSamples ? kMaxSamples : nrOfSamples;
  *referenceTime = times[0];
  *timeRange = times[n - 1] - times[0];
  double lowest = values[0];
  double highest = values[0];
  for (int i = 1; i < n; ++i) {
    lowest = std::fmin(lowest, values[i]);
    highest = std::fmax(highest, values[i]);
  }
  *minimumValue = lowest;
  *valueRange = highest - lowest;
  // One normalised equation per sample: its powers of u and the scaled value.
  double matrix[kMaxSamples][kMaxSamples] = {};
  double right[kMaxSamples] = {};
  for (int i = 0; i < n; ++i) {
    const double u = *timeRange != 0 ? (times[i] - *referenceTime) / *timeRange : 0.0;
    double power = 1;
    double norm = 0;
    for (int k = 0; k < n; ++k) {
      matrix[i][k] = power;
      norm += power * power;
      power *= u;
    }
    norm = std::sqrt(norm);
    right[i] = *valueRange != 0 ? (values[i] - lowest) / *valueRange : 0.0;
    for (int k = 0; k < n; ++k) matrix[i][k] = norm < kPivotLimit ? 0.0 : matrix[i][k] / norm;
    right[i] = norm < kPivotLimit ? 0.0 : right[i] / norm;
  }
  // Gauss-Jordan elimination with the largest unused pivot of each column.
  bool used[kMaxSamples] = {};
  for (int column = 0; column < n; ++column) {
    int pivot = -1;
    for (int row = 0; row < n; ++row)
      if (!used[row] && (pivot < 0 || std::fabs(matrix[row][column]) > std::fabs(matrix[pivot][column]))) pivot = row;
    if (pivot < 0 || std::fabs(matrix[pivot][column]) <= kPivotLimit) continue;
    used[pivot] = true;
    const double scale = matrix[pivot][column];
    for (int k = 0; k < n; ++k) matrix[pivot][k] /= scale;
    right[pivot] /= scale;
    for (int row = 0; row < n; ++row) {
      if (row == pivot) continue;
      const double factor = matrix[row][column];
      for (int k = 0; k < n; ++k) matrix[row][k] -= factor * matrix[pivot][k];
      right[row] -= factor * right[pivot];
    }
  }
  for (int k = 0; k < kMaxSamples; ++k) coefficients[k] = 0;
  for (int k = 0; k < n; ++k)
    for (int row = 0; row < n; ++row)
      if (std::fabs(matrix[row][k]) > kCoefficientLimit) {
        coefficients[k] = right[row];
        break;
      }
}

double IRComputeValue(int nrOfCoefficients, const double* coefficients, double time, double referenceTime,
                      double timeRange, double minimumValue, double valueRange) {
  const double u = timeRange != 0 ? (time - referenceTime) / timeRange : 0.0;
  double sum = 0;
  double power = 1;
  for (int i = 0; i < nrOfCoefficients; ++i) {
    sum += coefficients[i] * power;
    power *= u;
  }
  return minimumValue + valueRange * sum;
}

void IRResetAttitudeFits() {
  customFit = Fit();
  gsepFit = Fit();
  gsepFileOfFit = -1;
  gsepRequestOfFit = nullptr;
}
