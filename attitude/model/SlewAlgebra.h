#pragma once

// The slew fitter's own small algebra on plain double arrays: three-vectors,
// 3 x 3 matrices (row-major, M[i][j] row i column j), quaternions (x, y, z,
// scalar last, Hamilton product), their time-derivative forms (names ending
// in D take each operand with its derivative and give the result with its
// derivative) and two dense linear solvers. Inputs first, outputs last; none
// of them allocates, reports or throws. Outputs may alias inputs only for
// Slew_Normed.
namespace fdslew {

// Three-vectors.
void Slew_AddVec(const double* a, const double* b, double* out);
void Slew_AddVecD(const double* a, const double* aD, const double* b, const double* bD, double* out, double* outD);
void Slew_SubVec(const double* a, const double* b, double* out);
void Slew_SubVecD(const double* a, const double* aD, const double* b, const double* bD, double* out, double* outD);
void Slew_CntVec(double k, const double* a, double* out);
void Slew_CntVecD(double k, double kD, const double* a, const double* aD, double* out, double* outD);
void Slew_EScPr(const double* a, const double* b, double* out);
void Slew_EScPrD(const double* a, const double* aD, const double* b, const double* bD, double* out, double* outD);
void Slew_VecPr(const double* a, const double* b, double* out);
void Slew_DOutPr(const double* a, const double* b, double* out);
void Slew_VecPrD(const double* a, const double* aD, const double* b, const double* bD, double* out, double* outD);
void Slew_VeNo(const double* a, double* out);
void Slew_VeNoD(const double* a, const double* aD, double* out, double* outD);
// a / |a|; a zero vector gives values that are not numbers.
void Slew_Normed(const double* a, double* out);
void Slew_NormedD(const double* a, const double* aD, double* out, double* outD);
void Slew_vcopy(const double* src, double* dst);
void Slew_vneg(const double* src, double* dst);
// Angle between a and b in [0, pi]; 0 when either norm is not positive.
double Slew_rvsep(const double* a, const double* b);

// Matrices.
void Slew_MaVe(const double m[3][3], const double* v, double* out);
void Slew_DMaVe(const double m[3][3], const double* v, double* out);
// m: nine doubles, row by row.
void Slew_MaGeMa331(const double* m, const double* v, double* out);
void Slew_MaVeD(const double m[3][3], const double mD[3][3], const double* v, const double* vD, double* out,
                double* outD);
// m: 4 x 3 row-major; out: four doubles.
void Slew_MatMulStorage431(const double* m, const double* v, double* out);
void Slew_matmul(const double a[3][3], const double b[3][3], double r[3][3]);
// r (n x p) = a (n x m) * b (m x p), all row-major and packed.
void Slew_MaGeMa(const double* a, const double* b, double* r, int n, int m, int p);
// As Slew_MaGeMa after checking the declared sizes: status 1 when a or b is
// declared too small, 2 when r is, 0 after the product.
void Slew_MatMulStorage(int n, int m, int p, int rowsA, int colsA, const double* a, int rowsB, int colsB,
                        const double* b, int rowsR, int colsR, double* r, int* status);
void Slew_DMaTra(const double m[3][3], double out[3][3]);
void Slew_MATTR(const double m[3][3], double out[3][3]);
void Slew_MATTRD(const double m[3][3], const double mD[3][3], double out[3][3], double outD[3][3]);

// Quaternions.
void Slew_QuaMul(const double* p, const double* q, double* out);
// Conjugate (-x, -y, -z, w).
void Slew_QuaInv(const double* q, double* out);
// The attitude matrix A(q): A(q) v is the vector part of q* (x) (v, 0) (x) q.
void Slew_QToMatrix(const double* q, double m[3][3]);
void Slew_Quamat(const double* q, double m[3][3]);
// Time derivative of A(q) for the rate qD.
void Slew_QToMatrixD(const double* q, const double* qD, double mD[3][3]);
// The quaternion with w >= 0 whose attitude matrix is m; when w = 0 the
// leading vector component is positive.
void Slew_MatrixToQ(const double m[3][3], double* q);
// A(q) v.
void Slew_QuaCNJ(const double* q, const double* v, double* out);
// Time derivative of A(q) v for a fixed v; qqD holds q then its derivative.
void Slew_QuaCNJD(const double* qqD, const double* v, double* out);
// Body rate 2 vec(q* (x) qD).
void Slew_QuaRat(const double* q, const double* qD, double* rate);
// qD = 1/2 q (x) (rate, 0).
void Slew_RatQua(const double* q, const double* rate, double* qD);
void Slew_dquat(const double* q, const double* rate, double* qD);
// Rotation axis and angle (in [0, 2 pi]); axis (1, 0, 0) and angle 0 for a
// quaternion without vector part.
void Slew_QuaAxA(const double* q, double* axis, double* angle);

// a x = b for n unknowns and m right-hand-side columns (b row-major, n rows
// of m), by Gaussian elimination with partial pivoting; a is overwritten, b
// receives x and det the determinant of a. A pivot below 1e-20 in magnitude
// (or one that is not a number) stops with det = 0 and b partly transformed.
// The storage sizes n0 and n1 are not read.
void Slew_AINVB4(double a[4][4], int n0, int n, double* b, int n1, int m, double* det);
void Slew_AINVB6(double a[6][6], int n0, int n, double* b, int n1, int m, double* det);

}  // namespace fdslew
