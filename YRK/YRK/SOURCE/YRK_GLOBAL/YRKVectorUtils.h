#pragma once

// Geometry helpers on plain arrays: vectors of three doubles, 3 x 3 matrices in
// row order. Angles in degrees. Results must not share storage with arguments.

void YRKNormaliseVector(double* vector);
void YRKRADECToXYZ(double* vector, double rightAscension, double declination);
void YRKXYZToRADEC(double* vector, double* rightAscension, double* declination);
void YRKMultiplyMM(const double* a, const double* b, double* product);
void YRKMultiplyMV(const double* m, const double* v, double* result);
void YRKMultiplyMTV(const double* m, const double* v, double* result);
void YRKComputeCrossProduct(const double* a, const double* b, double* result);
// For a zero vector a, or b parallel to a, the result is the zero vector.
void YRKComputeOrthoVector(const double* a, const double* b, double* result);
