#pragma once
// Legacy orbit-file back-end. Not available in this build (every call refuses).

#include <string>
#include <vector>

namespace orbit {

void openOrbit(int unit, const std::string& fileName, int order, int& numVars, int& i2, int& i3, int& i4,
               double& tStart, double& tEnd, int& handle);
void readOrbit(int handle, double t, std::vector<double>& state, int& first, int& second);
void closeOrbit(int handle);
void changeReference(int numVars, std::vector<double>& state, int from, int centre, double t, int refId, int i1,
                     int i2, std::vector<double>& out);

} // namespace orbit
