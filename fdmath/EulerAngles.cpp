/*
 * Holds the out-of-line destructor definition of the abstract angle converter.
 */
#include "fdmath/EulerAngles.h"

EulerAngles::~EulerAngles() = default;
