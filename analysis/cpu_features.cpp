// The processor's vector features, asked once.
#include "analysis/cpu_features.h"

// Each function asks the processor on its first call and keeps the answer in a static; other
// architectures get false.
bool HasAvx2() {
#if defined(__x86_64__)
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return has;
#else
  return false;
#endif
}

bool HasBmi2() {
#if defined(__x86_64__)
  static const bool has = __builtin_cpu_supports("bmi2");
  return has;
#else
  return false;
#endif
}
