#include "fdmath/dorvik.h"

#include "fdmath/Unimplemented.h"

void isFort12() { backend::unimplemented(); }

namespace dorvik {

void modeph() { backend::unimplemented(); }
double getAU() { backend::unimplemented(); }
double getSolarP() { backend::unimplemented(); }
double getSRP1AU() { backend::unimplemented(); }
double getPEqRad(int) { backend::unimplemented(); }
double getMu(int) { backend::unimplemented(); }
void ptrans(int, double, int, const std::vector<double>&, std::vector<double>&) { backend::unimplemented(); }
void strans(double, int, const std::vector<double>&, int, std::vector<double>&) { backend::unimplemented(); }
void st2000(int, const std::vector<double>&, double, const std::vector<double>&, int, std::vector<double>&,
            std::vector<double>&, std::vector<double>&, std::vector<double>&, std::vector<std::vector<double>>&)
{
    backend::unimplemented();
}
void wobbpl(double, int, int, std::vector<std::vector<double>>&, double&, double&, double&,
            std::vector<std::vector<double>>&)
{
    backend::unimplemented();
}
void wobbearth(double, int, std::vector<std::vector<double>>&, std::vector<std::vector<double>>&)
{
    backend::unimplemented();
}
double tdbutc(double, int) { backend::unimplemented(); }

} // namespace dorvik

namespace gen {

int getFreeUnit() { backend::unimplemented(); }

} // namespace gen
