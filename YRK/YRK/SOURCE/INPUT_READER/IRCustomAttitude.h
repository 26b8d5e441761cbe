#pragma once

#include "YRK/YRK/SOURCE/INPUT_READER/IRPointingDef.h"
#include "YRK/YRK/SOURCE/INPUT_READER/IRRecords.h"

// The attitude given by custom and GSEP attitude files: blocks of samples (a
// time and a quaternion, components in the order of the file), and the
// attitude at any time inside a valid block, by linear interpolation between
// the two neighbouring samples or by a local polynomial of up to third order
// through up to four samples, which gives the rates too. All query times are
// absolute; sample times are relative to the pointing reference date. A query
// answers 0 (no attitude) outside every valid block, inside a block of fewer
// than two samples, at a sample whose time is still an event reference, and
// for a GSEP request that matches no file.

// A new custom block (not valid, no samples) appended to the custom blocks.
IRCustomBlock_t* IRAddCustomBlock();
// A sample at an absolute time appended to the block.
IRCustomRecord_t* IRAddCustomRecord(IRCustomBlock_t* block, const double quaternion[4], double time);
// The event handler's resolution and validation of the custom blocks.
int IRCheckCustomData();
// The GSEP samples read with absolute times become relative to the pointing reference date.
void IRConvertGSEPRecords();

int IRGetCustomAttitude(double quaternion[4], double time);
int IRGetGSEPAttitude(const PTRRequest_t* pointingRequest, double quaternion[4], double time);
int IRGetCustomAtt3rdOrder(double quaternion[4], double rates[4], double time);
int IRGetGSEPAtt3rdOrder(const PTRRequest_t* pointingRequest, double quaternion[4], double rates[4], double time);

// The polynomial of degree n-1 through n samples (n from 1 to 4) of one
// component, on normalised time and value: u = (t - referenceTime) / timeRange,
// v = minimumValue + valueRange * sum(coefficient[i] * u^i).
void IRComputeCoefficients(int nrOfSamples, const double* times, const double* values, double* coefficients,
                           double* referenceTime, double* timeRange, double* minimumValue, double* valueRange);
double IRComputeValue(int nrOfCoefficients, const double* coefficients, double time, double referenceTime,
                      double timeRange, double minimumValue, double valueRange);
// The fit caches are emptied (at the start of a read and at cleanup).
void IRResetAttitudeFits();
