#include "fdmath/orbit.h"

#include "fdmath/Unimplemented.h"

namespace orbit {

void openOrbit(int, const std::string&, int, int&, int&, int&, int&, double&, double&, int&)
{
    backend::unimplemented();
}
void readOrbit(int, double, std::vector<double>&, int&, int&) { backend::unimplemented(); }
void closeOrbit(int) { backend::unimplemented(); }
void changeReference(int, std::vector<double>&, int, int, double, int, int, int, std::vector<double>&)
{
    backend::unimplemented();
}

} // namespace orbit
