#pragma once

#include <utility>

#include "fdmath/Matrix3.h"
#include "fdmath/Vector3.h"

// Eigenvalues (descending) and unit eigenvectors (as the columns of the
// matrix, a right-handed set) of a symmetric three-by-three matrix.
std::pair<Vector3, Matrix3> SymmetricMatrix3Diagonalization(const Matrix3& a);
