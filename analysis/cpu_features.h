// What the processor offers the vector paths of the period searches.
#pragma once

// True on an x86-64 processor with AVX2 and FMA; false elsewhere, where the
// searches take their extended-precision paths.
bool HasAvx2();

// True on an x86-64 processor with the BMI2 shifts.
bool HasBmi2();
