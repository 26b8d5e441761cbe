#include "fdmath/optwrap.h"

#include "fdmath/Unimplemented.h"

namespace opt {

void svd(const std::vector<std::vector<double>>&, std::vector<double>&, std::vector<std::vector<double>>&,
         std::vector<std::vector<double>>&)
{
    backend::unimplemented();
}
void linopt(const std::vector<std::vector<double>>&, const std::vector<double>&, const std::vector<double>&,
            const std::vector<double>&, int, std::vector<double>&, bool)
{
    backend::unimplemented();
}

} // namespace opt
