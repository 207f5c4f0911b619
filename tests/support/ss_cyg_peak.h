// SS Cyg estimates around the maximum of 1998 Oct 14.5 UT (JD 2451101.0),
// in the VSOLJ text layout, shared by the runs that time a maximum on the
// lightcurve.
#pragma once

namespace runner {

// Five estimates on m = 0.1 t^2 + 12 around the maximum.
inline constexpr const char* kSsCygPeak =
    "SS CYG 19981012.5 12.4 AAA\n"
    "SS CYG 19981013.5 12.1 AAA\n"
    "SS CYG 19981014.5 12.0 AAA\n"
    "SS CYG 19981015.5 12.1 AAA\n"
    "SS CYG 19981016.5 12.4 AAA\n";

// The same with a fainter-than estimate among them, and a faint estimate a
// week later that widens the scale to 4 magnitudes (two 10-day pages).
inline constexpr const char* kSsCygPeakWithLimits =
    "SS CYG 19981012.5 12.4 AAA\n"
    "SS CYG 19981013.0 <13.0 BBB\n"
    "SS CYG 19981013.5 12.1 AAA\n"
    "SS CYG 19981014.5 12.0 AAA\n"
    "SS CYG 19981015.5 12.1 AAA\n"
    "SS CYG 19981016.5 12.4 AAA\n"
    "SS CYG 19981021.5 14.6 AAA\n";

}  // namespace runner
