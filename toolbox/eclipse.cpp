// The eclipsing-binary model of the toolbox with its diagram offer.
#include "toolbox/eclipse.h"

#include <cmath>
#include <string>

#include "astro/calendar.h"
#include "astro/sun_moon.h"
#include "core/number_text.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "toolbox/toolbox.h"

namespace {

// 1 / (2 cos(a + a2/2) sin(a/2)) for a contact angle a; false when it has no
// finite value.
bool SizeFactor(long double a, long double a2, long double& k) {
  const long double divisor = 2.0L * std::cos(a + a2 / 2.0L) * std::sin(a / 2.0L);
  // A fade or recovery of 0 gives sin(0) = 0 and so a divisor of exactly 0. The second test
  // refuses a divisor that is infinite or NaN.
  if (divisor == 0 || !std::isfinite(divisor)) return false;
  k = 1.0L / divisor;
  // Close to a zero of the cosine the divisor can be tiny without being 0, so quotients of 1e15
  // and above are refused too. k is already written by then and may be used only after a true
  // result.
  return std::isfinite(k) && std::fabs(k) < 1e15L;
}

void DiagramOffer() {
  UtilityHeader("  Eclipsing binary modelling");
  platform::WriteLn();
  platform::Write("Press F1 to see the eclipse diagram, or any other key to continue...");
  const platform::Key key = ReadFullKey();
  // The model runs whatever key is pressed here, but ToolboxMenu tests LastKey once the utility
  // returns, so ESC at this offer ends the whole visit after the model is finished.
  Toolbox.LastKey = key.ch;
  Toolbox.LastScan = key.scan;
  if (key.ch != 0 || key.scan != KeyCode::F1) return;
  if (const std::string picture = InstalledFile(Toolbox.PictureName); !picture.empty()) {
    ViewPcxUntilEnter(picture);
  } else {
    platform::Write(Toolbox.PictureName + " not found!");
  }
}

}  // namespace

EclipseFault EclipseRatios(long double fade, long double at_minimum, long double recovery, long double period,
                           long double depth, EclipseModel& model) {
  // Written as a negation so that NaN is refused along with 0 and negative periods, before
  // anything is divided by it.
  if (!(period > 0)) return EclipseFault::Period;
  // Each time becomes the angle the orbit turns through in it: 0.1 day of a 10 day period gives 2
  // pi / 100 = 0.0628 radians.
  const long double a1 = kTwoPi * fade / period;
  const long double a2 = kTwoPi * at_minimum / period;
  const long double a3 = kTwoPi * recovery / period;
  long double k = 0, k_recovery = 0;
  if (!SizeFactor(a1, a2, k) || !SizeFactor(a3, a2, k_recovery)) return EclipseFault::Geometry;
  model.Total = a2 != 0;
  model.OrbitRadius = 2.0L * k;
  // For a fade and a minimum of 0.1 day each in a 10 day period, k is 15.99, the orbit radius
  // 31.98 and the secondary radius 31.98 * sin(0.0314) + 1 = 2.00.
  model.SecondaryRadius = model.Total ? 2.0L * k * std::sin(a2 / 2.0L) + 1.0L : 2.0L * k * std::cos(a1) - 1.0L;
  // The sizes rest on the fade alone; the recovery serves this comparison. With a recovery of 0.12
  // day in the same example the factors are 15.99 and 13.34, a ratio of 1.20, so the orbit is
  // flagged.
  model.Elliptical = std::fabs(k / k_recovery - 1.0L) >= 0.1L;
  model.LuminosityRatio = Power(2.512L, depth);
  // A depth of 37 magnitudes still passes at about 6.3e14, while 38 is refused. This test comes
  // last, so a Depth fault means that the period and the times were accepted.
  if (!std::isfinite(model.LuminosityRatio) || model.LuminosityRatio >= 1e15L) return EclipseFault::Depth;
  return EclipseFault::None;
}

void EclipsingBinaryModel() {
  DiagramOffer();
  EclipseModel model;
  EclipseFault fault;
  UtilityHeader("  Eclipsing binary modelling");
  platform::WriteLn("Primary eclipse observations - all times in DAYS;");
  platform::WriteLn("        (time at minimum = 0 for partial eclipse) :");
  platform::WriteLn();
  do {
    const long double fade = PromptReal("   The fade time (1st-2nd contact)     ? ");
    const long double at_minimum = PromptReal("   The time spent at minimum light     ? ");
    const long double recovery = PromptReal("   The recovery time (3rd-4th contact) ? ");
    long double period = PromptReal("   The period between primary eclipses ? ");
    while (!(period > 0)) {
      RefuseEntry("   The period must be greater than 0 days.");
      period = PromptReal("   The period between primary eclipses ? ");
    }
    long double depth = PromptMagnitude("Primary eclipse magnitude difference   ? ");
    // A bad depth is asked again by itself and the accepted times are kept. Period cannot come
    // back here, because the loop above has already refused such values; a Geometry fault leaves
    // this loop and repeats all the questions.
    while ((fault = EclipseRatios(fade, at_minimum, recovery, period, depth, model)) == EclipseFault::Depth) {
      RefuseEntry("   That magnitude difference gives no finite luminosity ratio.");
      depth = PromptMagnitude("Primary eclipse magnitude difference   ? ");
    }
    if (fault == EclipseFault::Geometry)
      RefuseEntry("   These times give a zero divisor in the model; enter them again.");
  } while (fault != EclipseFault::None);
  platform::WriteLn();
  platform::WriteLn();
  platform::WriteLn("The ratios - primary radius : secondary radius : orbit radius - are...");
  if (model.Total) {
    platform::WriteLn("               " + RealText(1.0L, 9, 3) + "    : " + RealText(model.SecondaryRadius, 11, 3) +
                      "      :" + RealText(model.OrbitRadius, 11, 3));
  } else {
    platform::WriteLn("                         1.000 :  " + RealText(model.SecondaryRadius, 4, 3) + " : " +
                      RealText(model.OrbitRadius, 4, 3));
    platform::WriteLn("                 (secondary radius is a minimum value)");
  }
  if (model.Elliptical) platform::WriteLn("      Elliptical orbit - all ratios approximate!");
  platform::WriteLn();
  // A partial eclipse leaves part of the primary in view, so its depth gives a lower limit for the
  // ratio.
  platform::WriteLn("Luminosity ratio - primary : secondary is " + RealText(model.LuminosityRatio, 6, 1) + " : 1.0" +
                    (model.Total ? "" : " or more."));
  platform::WriteLn();
  platform::WriteLn("Both stars are assumed to be spherical.");
  platform::Write("Press ENTER to return to menu...");
  ReadLine();
}
