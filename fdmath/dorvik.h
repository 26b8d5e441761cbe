#pragma once
// Legacy flight-dynamics back-end: ephemerides, body orientation, time scales
// and constants. Not available in this build (every call refuses).

#include <vector>

void isFort12();

namespace dorvik {

void modeph();
double getAU();
double getSolarP();
double getSRP1AU();
double getPEqRad(int bodyId);
double getMu(int bodyId);
void ptrans(int mode, double t, int pointId, const std::vector<double>& stateIn, std::vector<double>& stateOut);
void strans(double t, int mode, const std::vector<double>& in, int flag, std::vector<double>& out);
void st2000(int mode, const std::vector<double>& pole, double t, const std::vector<double>& params, int derOrder,
            std::vector<double>& out1, std::vector<double>& out2, std::vector<double>& out3, std::vector<double>& out4,
            std::vector<std::vector<double>>& matrix);
void wobbpl(double t, int bodyId, int mode, std::vector<std::vector<double>>& matrix, double& d1, double& d2,
            double& d3, std::vector<std::vector<double>>& matrixDot);
void wobbearth(double t, int mode, std::vector<std::vector<double>>& matrix,
               std::vector<std::vector<double>>& matrixDot);
double tdbutc(double date, int direction);

} // namespace dorvik

namespace gen {

int getFreeUnit();

} // namespace gen
