#include "fdmath/praxocCMDIF.h"

#include "fdmath/Unimplemented.h"

namespace praxocCMDIF {

void common_setLogConfig(const std::string&) { backend::unimplemented(); }
void universe_init(const std::string&) { backend::unimplemented(); }
void universe_reset() { backend::unimplemented(); }
void astro_eccentricFromMean(double, double, double&) { backend::unimplemented(); }
void astro_convert(const double, const std::string&, const std::string&, std::vector<double>&)
{
    backend::unimplemented();
}
void frames_addIpfPoint(const std::string&, const std::string&) { backend::unimplemented(); }
void frames_pointRange(const std::string&, const std::string&, double&, double&) { backend::unimplemented(); }
void frames_vector(unsigned int, const std::string&, const std::string&, const std::string&, double,
                   const std::string&, std::vector<double>&)
{
    backend::unimplemented();
}
void frames_matrix(unsigned int, const std::string&, const std::string&, double, const std::string&,
                   std::vector<double>&)
{
    backend::unimplemented();
}
void frames_openIpfOrbFile(const std::string&, const std::string&, const std::string&, int&)
{
    backend::unimplemented();
}
void frames_addIpfOrbBlock(const unsigned, const std::string&) { backend::unimplemented(); }
void frames_addIpfOrbRecord(const unsigned, const double, std::vector<double>) { backend::unimplemented(); }
void frames_closeIpfOrbFile(const unsigned) { backend::unimplemented(); }
void tempo_jdConvert(double, const std::string&, const std::string&, double&) { backend::unimplemented(); }
void constants_get(const std::string&, double&) { backend::unimplemented(); }
void srp_force_torque(const std::vector<double>&, std::vector<double>&) { backend::unimplemented(); }
void parameters_set(const std::string&, double) { backend::unimplemented(); }
void parameters_get(const std::string&, double&) { backend::unimplemented(); }

} // namespace praxocCMDIF
