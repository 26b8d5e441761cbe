#pragma once
// Legacy linear-algebra back-end. Not available in this build (every call refuses).

#include <vector>

namespace opt {

void svd(const std::vector<std::vector<double>>& A, std::vector<double>& S, std::vector<std::vector<double>>& U,
         std::vector<std::vector<double>>& V);
void linopt(const std::vector<std::vector<double>>& A, const std::vector<double>& b, const std::vector<double>& c,
            const std::vector<double>& d, int mode, std::vector<double>& x, bool flag);

} // namespace opt
