#pragma once
// PRAXO flight-dynamics command interface. Not available in this build (every
// call refuses).

#include <string>
#include <vector>

namespace praxocCMDIF {

void common_setLogConfig(const std::string& config);
void universe_init(const std::string& fileName);
void universe_reset();
void astro_eccentricFromMean(double meanAnomaly, double eccentricity, double& eccentricAnomaly);
void astro_convert(const double mu, const std::string& fromSet, const std::string& toSet, std::vector<double>& state);
void frames_addIpfPoint(const std::string& pointName, const std::string& fileName);
void frames_pointRange(const std::string& pointName, const std::string& timeScale, double& start, double& end);
void frames_vector(unsigned int derOrder, const std::string& origin, const std::string& target,
                   const std::string& axes, double t, const std::string& timeScale, std::vector<double>& out);
void frames_matrix(unsigned int derOrder, const std::string& firstAxes, const std::string& secondAxes, double t,
                   const std::string& timeScale, std::vector<double>& out);
void frames_openIpfOrbFile(const std::string& a, const std::string& b, const std::string& c, int& fileId);
void frames_addIpfOrbBlock(const unsigned fileId, const std::string& block);
void frames_addIpfOrbRecord(const unsigned fileId, const double t, std::vector<double> record);
void frames_closeIpfOrbFile(const unsigned fileId);
void tempo_jdConvert(double date, const std::string& fromScale, const std::string& toScale, double& out);
void constants_get(const std::string& name, double& value);
void srp_force_torque(const std::vector<double>& in, std::vector<double>& out);
void parameters_set(const std::string& name, double value);
void parameters_get(const std::string& name, double& value);

} // namespace praxocCMDIF
