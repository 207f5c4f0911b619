// The Cepheid distance utility of the toolbox.
#include "toolbox/cepheid.h"

#include <cmath>
#include <string>

#include "astro/calendar.h"
#include "core/number_text.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "toolbox/toolbox.h"

namespace {

// Absolute magnitude M = zero_point + slope * log10(P).
struct PeriodLuminosity {
  // The zero point is the magnitude at a period of 1 day, where the logarithm is 0; a negative
  // slope makes longer periods brighter.
  long double zero_point, slope;
};
// For a period of 10 days this gives M = -1.43 - 2.81 = -4.24, and the W Virginis relation below
// gives -3.0.
constexpr PeriodLuminosity kClassical = {-1.43L, -2.81L};
constexpr PeriodLuminosity kWVirginis = {-0.2L, -2.8L};

// The distance modulus m - M = 5 log10(d) - 5 solved for d.
long double DistanceParsecs(long double m, long double log_period, const PeriodLuminosity& relation) {
  const long double absolute = relation.zero_point + relation.slope * log_period;
  // With M = -4.24 and m = 10.76 the exponent is (-15 - 5) / -5 = 4, so the distance is 10000
  // parsecs.
  return Power(10.0L, ((absolute - m) - 5.0L) / -5.0L);
}

std::string Parsecs(long double d) { return IntText(RoundHalfEven(d), 4); }

}  // namespace

bool CepheidDistancesFor(long double max_magnitude, long double period_days, CepheidDistances& out) {
  // Written as a negation so that a NaN period is refused too; the logarithm below needs a period
  // above 0.
  if (!(period_days > 0)) return false;
  const long double log_period = Log10(period_days);
  out.Classical = DistanceParsecs(max_magnitude, log_period, kClassical);
  out.WVirginis = DistanceParsecs(max_magnitude, log_period, kWVirginis);
  // Beyond 1e15 parsecs the rounded figure would not fit a whole number.
  return std::isfinite(out.Classical) && std::isfinite(out.WVirginis) && out.Classical < 1e15L &&
         out.WVirginis < 1e15L;
}

void CepheidDistance() {
  UtilityHeader("  Distance to a Cepheid variable");
  CepheidDistances d;
  // Both values are asked again after a refusal, since either can push the distance out of range.
  for (;;) {
    const long double m = PromptMagnitude("Maximum apparent magnitude ? ");
    long double period = PromptReal("Period in days             ? ");
    // Once this loop ends the period is above 0, so a false from CepheidDistancesFor can only
    // concern the size of the distances.
    while (!(period > 0)) {
      RefuseEntry("   The period must be greater than 0 days.");
      period = PromptReal("Period in days             ? ");
    }
    if (CepheidDistancesFor(m, period, d)) break;
    RefuseEntry("   That magnitude and period give no distance that can be written; enter them again.");
  }
  platform::WriteLn();
  platform::WriteLn("Distance is " + Parsecs(d.Classical) + " parsecs - if this is a \"classical\" cepheid");
  platform::WriteLn("         or " + Parsecs(d.WVirginis) + " parsecs - if this is a \"W Vir type\" cepheid");
  platform::WriteLn();
  platform::WriteLn("No correction was made for intervening gas or dust.");
  platform::Write("Press ENTER to return to menu...");
  ReadLine();
}
