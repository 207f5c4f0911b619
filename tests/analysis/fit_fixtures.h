// Picked points shared by the fit's reference tests and the lightcurve's
// screen tests.
#pragma once
#include <vector>

#include "analysis/extremum_fit.h"

namespace analysis_test {

// Eleven points 0.1 day apart around a minimum at 1.63 of depth `curvature`,
// with a fixed noise pattern scaled by `noise_scale`, all shifted by `shift`.
inline std::vector<PickSlot> NoisyMinimum(long double shift, long double curvature = -1.8L, long double noise_scale = 1) {
  const long double noise[] = {0.04L, -0.03L, 0.05L, -0.06L, 0.02L, 0.0L, -0.04L, 0.07L, -0.02L, 0.03L, -0.05L};
  std::vector<PickSlot> slots;
  for (int i = 0; i < 11; ++i) {
    const long double t = 1.2L + 0.1L * i;
    slots.push_back({t, curvature * (t - 1.63L) * (t - 1.63L) + 12.4L + noise_scale * noise[i] + shift});
  }
  return slots;
}

}  // namespace analysis_test
