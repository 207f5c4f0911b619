// The ephemeris panel of the O-C diagram.
#include "plots/oc_ephemeris_panel.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/number_text.h"
#include "platform/graphics.h"

namespace {

// Inside the O-C frame, below the arrows at its top edge.
constexpr int kPanelLeft = 64, kPanelRight = 604, kPanelTop = 40, kPanelText = 72, kPanelRow = 12;

// Decimals that show an uncertainty to two significant digits, within
// [least, most].
int DecimalsFor(long double error, int least, int most) {
  // A zero, negative, NaN or infinite error has no usable leading digit, so it gets the fewest
  // decimals; a NaN fails the first comparison.
  if (!(error > 0) || !std::isfinite(error)) return least;
  // An error of 0.0234 has a floored logarithm of -2, giving 3 decimals and 0.023; an error of 25
  // gives 0, which is raised to least.
  return std::clamp(1 - static_cast<int>(std::floor(std::log10(error))), least, most);
}

std::string WithError(long double value, long double error, int least, int most) {
  // The error alone sets the decimals for both numbers, so value and error end at the same digit.
  const int decimals = DecimalsFor(error, least, most);
  return RealText(value, 0, decimals) + " \xF1 " + RealText(error, 0, decimals);
}

// "(m +/- e)E-k" (with the plus-minus sign), in the power of ten of the larger
// of value and error.
std::string ScaledWithError(long double value, long double error) {
  const long double larger = std::fmax(std::fabs(value), error);
  // When value and error are both zero the exponent stays 0, which keeps log10 off zero and makes
  // the divisor below 1.
  const int exponent = larger > 0 && std::isfinite(larger) ? static_cast<int>(std::floor(std::log10(larger))) : 0;
  const long double scale = std::pow(10.0L, exponent);
  // Both parts share one exponent: -3.2E-9 with error 4.1E-10 is scaled to -3.2 and 0.41, shown
  // with 2 decimals as -3.20 and 0.41 before E-9.
  return "(" + WithError(value / scale, error / scale, 2, 6) + ")E" + IntText(exponent);
}

std::string ScatterText(const EphemerisFit& fit) {
  std::string text = IntText(fit.Count) + " timings   ";
  if (fit.Weighted) text += "reduced chi-square " + RealText(fit.ReducedChiSquare, 0, 2) + "   ";
  return text + "RMS " + RealText(fit.RmsDays, 0, DecimalsFor(fit.RmsDays, 5, 8)) + " days";
}

}  // namespace

std::string EphemerisRefusal(const EphemerisFit& fit) {
  if (fit.Status == EphemerisStatus::TooFewTimings)
    return fit.Quadratic ? "Fewer than four timings: no parabola can be fitted."
                         : "Fewer than three timings: no line can be fitted.";
  // Any status other than TooFewTimings ends here, even Fitted, so callers test for Fitted first.
  return fit.Quadratic ? "Too few different cycles: no parabola can be fitted."
                       : "All timings share one cycle: no line can be fitted.";
}

void DrawEphemerisPanel(const EphemerisPanel& panel) {
  const EphemerisFit& line = panel.line;
  const EphemerisFit& parabola = panel.parabola;
  // The rows are gathered before anything is drawn, because their number sets the height of the
  // box that must lie beneath them.
  std::vector<std::pair<int, std::string>> rows;
  rows.push_back({kEphemerisLineColour, "Ephemeris: the least-squares line through the O-C"});
  if (line.Status != EphemerisStatus::Fitted) {
    rows.push_back({Colour::Yellow, EphemerisRefusal(line)});
  } else {
    rows.push_back({Colour::LightGrey, line.Weighted ? "weighted by the timings' errors"
                                                     : "unweighted: not every timing has an error"});
    // The fit runs through O-C values, so its coefficients are corrections to the elements: the
    // constant shifts the epoch and the slope, in days per cycle, is added to the period. F3
    // starts from the same sums but may then move the epoch by whole cycles.
    rows.push_back({Colour::Yellow, "T0 = JD " + WithError(panel.epoch + line.Coefficient[0],
                                                          line.StandardError[0], 5, 8)});
    rows.push_back({Colour::Yellow, " P = " + WithError(panel.period + line.Coefficient[1], line.StandardError[1], 6,
                                                       10) + " days"});
    rows.push_back({Colour::Yellow, ScatterText(line)});
  }
  if (panel.quadratic) {
    rows.push_back({kEphemerisParabolaColour, "With the quadratic term (the parabola):"});
    if (parabola.Status != EphemerisStatus::Fitted) {
      rows.push_back({Colour::Yellow, EphemerisRefusal(parabola)});
    } else {
      // The period at cycle E is the derivative of the calculated time plus the parabola, so it
      // changes by twice the quadratic coefficient per cycle; the error doubles with it.
      const long double rate = 2 * parabola.Coefficient[2], rate_error = 2 * parabola.StandardError[2];
      const long double period = panel.period + parabola.Coefficient[1];
      rows.push_back({Colour::Yellow, "dP/dE = " + ScaledWithError(rate, rate_error) + " days a cycle"});
      rows.push_back({Colour::Yellow, "      = " + WithError(PeriodChangeSecondsPerYear(rate, period),
                                                             std::fabs(PeriodChangeSecondsPerYear(rate_error, period)),
                                                             2, 8) + " seconds a year"});
      rows.push_back({Colour::Yellow, ScatterText(parabola)});
    }
  }
  rows.push_back({Colour::LightGrey, std::string("F1 = hide   F2 = ") + (panel.quadratic ? "line only" : "quadratic term") +
                                         "   F3 = take T0 and P"});

  // Six rows end at 40 + 6 + 72 = 118, six pixels below the last row's text position.
  const int bottom = kPanelTop + 6 + kPanelRow * static_cast<int>(rows.size());
  platform::SetFillColor(Colour::Black);
  // The filled bar hides the grid, timings and curves already drawn there, so it must come before
  // the border and text.
  platform::Bar(kPanelLeft, kPanelTop, kPanelRight, bottom);
  platform::SetColor(Colour::LightGrey);
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
  platform::Rectangle(kPanelLeft, kPanelTop, kPanelRight, bottom);
  platform::SetTextJustify(platform::HorizJustify::Left, platform::VertJustify::Bottom);
  for (size_t k = 0; k < rows.size(); ++k) {
    platform::SetColor(rows[k].first);
    platform::OutTextXY(kPanelText, kPanelTop + kPanelRow * static_cast<int>(k + 1), rows[k].second);
  }
}

