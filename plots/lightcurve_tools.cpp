// The lightcurve's analysis tools.
#include "plots/lightcurve_tools.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/tone.h"
#include "plots/plot_frame.h"
#include "shell/config.h"
#include "shell/console.h"
#include "shell/number_text.h"

namespace g = platform;

namespace {

static struct {
  PickSlot picks[kPickSlots] = {};
  int pick_count = 1;  // the next slot to fill, 1-based
  bool have_fit = false;
  ExtremumTiming fit = {};
} state = {};

void Tone(unsigned hz) {
  g::ToneStart(hz);
  Pause(1);
  g::ToneStop();
}

// A short note in light red at the top of the upper panel; it stays until
// the screen is next cleared.
void ShowNote(const std::string& text) {
  g::SetTextDirection(g::TextDirection::Horizontal);
  g::SetTextJustify(g::HorizJustify::Centre, g::VertJustify::Centre);
  g::SetColor(g::GetBkColor());
  g::OutTextXY(324, 35, std::string(text.size() + 2, static_cast<char>(kFullBlock)));
  g::SetColor(Colour::LightRed);
  g::OutTextXY(324, 35, text);
}

bool Drawn(const ObsRecord& r) {
  if (r.Magnitude == NoMagnitude) return false;
  return r.Magnitude >= -5 || ProgramConfig.PlotNegative == 'Y';
}

void DrawMarker(const PlotPoint& p, int colour) {
  g::SetColor(colour);
  g::Circle(p.x, p.y, 3);
  if (p.upper)
    g::Line(p.x, 194, p.x, 189);
  else
    g::Line(p.x, 399, p.x, 394);
}

size_t SelectedIndex() {
  ObsRecord* obs = Observations();
  const size_t count = ObservationCount();
  for (size_t i = 0; i < count; ++i)
    if (obs[i].Selected == 1) return i;
  if (count > 0) obs[0].Selected = 1;  // no selection: the first observation
  return 0;
}

void EraseMarker(const LightcurveView& view, const ObsRecord& r) {
  if (!OnPage(view, r.ObsJD) || r.Magnitude == NoMagnitude) return;
  g::SetLineStyle(g::LineStyle::Solid, 0, g::kNormalWidth);
  DrawMarker(MapObservation(view, r.ObsJD, r.Magnitude), g::GetBkColor());
}

void Select(size_t from, size_t to) {
  Observations()[from].Selected = 0;
  Observations()[to].Selected = 1;
}

void MoveSelection(LightcurveView& view, uint8_t scan) {
  const size_t count = ObservationCount();
  if (count == 0) return;
  ObsRecord* obs = Observations();
  const size_t last = count - 1;
  const size_t sel = SelectedIndex();
  const long double start = view.PageStart;
  const long double width = view.PageWidth;
  using namespace KeyCode;
  if ((scan == Left || scan == CtrlLeft) && sel == 0) return Tone(300);
  if ((scan == Right || scan == CtrlRight) && sel == last) return Tone(300);
  EraseMarker(view, obs[sel]);
  size_t to = sel;
  switch (scan) {
    case Left:
      to = sel - 1;
      if (obs[to].ObsJD - start < 0 && view.Page > 1) g::ClearDevice(), --view.Page;
      break;
    case CtrlLeft:
      to = sel >= 19 ? sel - 19 : 0;
      if (to > 0 && obs[to - 1].ObsJD - start < 0 && view.Page > 1) g::ClearDevice(), --view.Page;
      break;
    case Right:
      to = sel + 1;
      if (obs[to].ObsJD - start > width && view.Page < view.PageCount) g::ClearDevice(), ++view.Page;
      break;
    case CtrlRight:
      to = last - sel >= 19 ? sel + 19 : last;
      if (to < last && obs[to + 1].ObsJD - start > width && view.Page < view.PageCount)
        g::ClearDevice(), ++view.Page;
      break;
    case Up:
      g::ClearDevice();
      to = last;
      for (size_t i = 0; i < count; ++i)
        if (obs[i].ObsJD >= start) {
          to = i;
          break;
        }
      break;
    case Down:
      g::ClearDevice();
      to = last;
      for (size_t i = 0; i < last; ++i)
        if (obs[i + 1].ObsJD - start >= width) {
          to = i;
          break;
        }
      break;
    default:
      return;
  }
  Select(sel, to);
}

void IgnoreSelected(const LightcurveView& view) {
  g::ClearDevice();
  if (!view.IdentifyOn || ObservationCount() == 0) return;
  ObsRecord& r = Observations()[SelectedIndex()];
  if (r.Magnitude == NoMagnitude) return;
  r.Magnitude = NoMagnitude;
  --ObsList.NumericCount;
}

void PickSelected() {
  if (ObservationCount() == 0) return;
  const ObsRecord& r = Observations()[SelectedIndex()];
  if (r.Magnitude == NoMagnitude || !(r.Magnitude > -5) || state.pick_count > kPickSlots) return;
  state.picks[state.pick_count - 1] = {r.ObsJD, r.Magnitude};
  ++state.pick_count;
}

void EmptyPickList() {
  for (PickSlot& slot : state.picks) slot = {};
  state.pick_count = 1;
}

void DrawResult(const LightcurveView& view, const ExtremumTiming& fit) {
  const bool upper = fit.Time - view.PageStart <= HalfPageDays(view);
  const int x = TimeColumn(view, fit.Time, upper);
  const int x_early = TimeColumn(view, fit.Time - fit.Error, upper);
  const int x_late = TimeColumn(view, fit.Time + fit.Error, upper);
  const int bar = upper ? 175 : 380;
  const int line_top = upper ? 55 : 260;
  const int line_bottom = upper ? 195 : 400;
  const int anchor = upper ? 25 : 230;
  g::SetColor(Colour::LightRed);
  g::SetLineStyle(g::LineStyle::Solid, 0, g::kNormalWidth);
  g::Line(x_early, bar, x_late, bar);
  g::Line(x_early, bar - 5, x_early, bar + 5);
  g::Line(x_late, bar - 5, x_late, bar + 5);
  g::Line(x, line_top, x, line_bottom);
  g::SetTextDirection(g::TextDirection::Horizontal);
  g::SetTextJustify(g::HorizJustify::Centre, g::VertJustify::Centre);
  g::OutTextXY(x, anchor, fit.Kind == 'M' ? "Max" : "Min");
  g::OutTextXY(x, anchor + 10, RealText(fit.Time, 12, 5));
  g::OutTextXY(x, anchor + 20, fit.ErrorKnown ? "\xF1" + RealText(fit.Error, 6, 5) : "\xF1 ? (3 obs)");
}

void FindExtremum(const LightcurveView& view) {
  g::ClearDevice();
  state.have_fit = false;  // a failed fit leaves nothing for F4 to write
  const int count = state.pick_count - 1;
  std::string reason;
  ExtremumTiming fit;
  long double origin = 0;
  if (count > 0) {
    origin = Trunc(state.picks[0].time - 1);
    for (int i = 0; i < count; ++i) state.picks[i].time -= origin;
  }
  if (!TimeExtremum(state.picks, count, origin, fit, reason)) {
    // The picks stay, with their times restored, so more can be added.
    for (int i = 0; i < count; ++i) state.picks[i].time += origin;
    ShowNote(reason);
    ErrorBeep();
    return;
  }
  state.fit = fit;
  state.have_fit = true;
  DrawResult(view, fit);
  EmptyPickList();
}

void AddTiming() {
  if (!state.have_fit) {
    ShowNote("No max/min found yet: pick obs (F2) and press F3");
    ErrorBeep();
    return;
  }
  const std::string line = TimingLine(state.fit);
  std::FILE* file = g::OpenFile(kTimingsFileName, "ab");
  bool written = file != nullptr && std::fwrite(line.data(), 1, line.size(), file) == line.size();
  if (file != nullptr && std::fclose(file) != 0) written = false;
  if (!written) {
    ShowNote("Cannot write MERIDAN.$00: timing not saved");
    ErrorBeep();
    return;
  }
  Tone(100);
}

}  // namespace

QuadraticFit FitQuadratic(const PickSlot* slots, int count) {
  QuadraticFit f;
  long double sm = 0, smt = 0, smt2 = 0;
  for (int i = 0; i < count; ++i) {
    const long double t = slots[i].time, m = slots[i].magnitude;
    const long double t2 = t * t;
    f.St += t, f.St2 += t2, f.St3 += t2 * t, f.St4 += t2 * t2;
    sm += m, smt += m * t, smt2 += m * t2;
  }
  f.n = count;
  const long double n = count, s1 = f.St, s2 = f.St2, s3 = f.St3, s4 = f.St4;
  f.Delta = n * s2 * s4 + 2 * s1 * s2 * s3 - s1 * s1 * s4 - s2 * s2 * s2 - n * s3 * s3;
  if (f.Delta == 0) return f;
  f.A = (smt2 * (n * s2 - s1 * s1) + smt * (s1 * s2 - n * s3) + sm * (s1 * s3 - s2 * s2)) / f.Delta;
  f.B = (smt2 * (s1 * s2 - n * s3) + smt * (n * s4 - s2 * s2) + sm * (s2 * s3 - s1 * s4)) / f.Delta;
  f.C = (smt2 * (s1 * s3 - s2 * s2) + smt * (s2 * s3 - s1 * s4) + sm * (s2 * s4 - s3 * s3)) / f.Delta;
  return f;
}

bool TimeExtremum(const PickSlot* slots, int count, long double origin, ExtremumTiming& timing,
                  std::string& reason) {
  // Three different times are needed; with two, Delta comes out as
  // rounding noise rather than 0, so they are counted.
  int distinct = 0;
  for (int i = 0; i < count && distinct < 3; ++i) {
    bool seen = false;
    for (int j = 0; j < i; ++j) seen = seen || slots[j].time == slots[i].time;
    if (!seen) ++distinct;
  }
  if (distinct < 3) {
    reason = "Pick obs at 3 or more different times (F2)";
    return false;
  }
  const QuadraticFit f = FitQuadratic(slots, count);
  if (f.Delta == 0 || f.A == 0 || !std::isfinite(f.A) || !std::isfinite(f.B)) {
    reason = "No max/min: the picked obs lie on a straight line";
    return false;
  }
  timing.Time = origin - f.B / (2 * f.A);
  timing.Kind = f.A >= 0 ? 'M' : 'm';
  timing.Error = 0;
  timing.ErrorKnown = count > 3;
  if (timing.ErrorKnown) {
    // Standard error of -B / 2A from the covariance s^2 (M^-1) of the fit,
    // M the normal-equation matrix, over its (A, B) block.
    long double rss = 0;
    for (int i = 0; i < count; ++i) {
      const long double t = slots[i].time;
      const long double r = slots[i].magnitude - (f.A * t * t + f.B * t + f.C);
      rss += r * r;
    }
    const long double s2 = rss / (count - 3);
    const long double n = count;
    const long double vaa = s2 * (f.St2 * n - f.St * f.St) / f.Delta;
    const long double vab = s2 * (f.St * f.St2 - n * f.St3) / f.Delta;
    const long double vbb = s2 * (f.St4 * n - f.St2 * f.St2) / f.Delta;
    const long double ga = f.B / (2 * f.A * f.A), gb = -1 / (2 * f.A);
    const long double variance = ga * ga * vaa + 2 * ga * gb * vab + gb * gb * vbb;
    timing.Error = variance > 0 ? std::sqrt(variance) : 0;
  }
  if (!std::isfinite(timing.Time) || !std::isfinite(timing.Error)) {
    reason = "No max/min from these obs";
    return false;
  }
  return true;
}

std::string TimingLine(const ExtremumTiming& timing) {
  return ExpText(timing.Time) + "  " + ExpText(timing.Error) + "  " + timing.Kind + "\r\n";
}

std::string IdentificationText(const ObsRecord& r) {
  std::string text = "= JD " + RealText(r.ObsJD, 12, 4);
  if (std::fabs(r.Magnitude) == NoMagnitude) {
    text += " ??  ";
  } else if (r.Magnitude < -5) {
    text += " <" + RealText(-r.Magnitude, 4, 2);
  } else {
    text += "  " + RealText(r.Magnitude, 4, 2);
  }
  text += " ";
  text += r.Mark;
  text += "  ";
  text.append(r.Observer, strnlen(r.Observer, sizeof r.Observer));
  return text;
}

void ResetLightcurveTools() {
  EmptyPickList();
  state.have_fit = false;
}

int PickCount() { return state.pick_count; }
const PickSlot* PickedSlots() { return state.picks; }

void DrawIdentification(const LightcurveView& view, const ObsRecord& r) {
  g::SetTextDirection(g::TextDirection::Horizontal);
  g::SetTextJustify(g::HorizJustify::Left, g::VertJustify::Bottom);
  g::SetColor(g::GetBkColor());
  g::OutTextXY(339, 425, std::string(39, static_cast<char>(kFullBlock)));
  // An observation that is not drawn (no magnitude, or a hidden
  // fainter-than estimate) is neither marked nor named: the line stays clear.
  if (!view.IdentifyOn || !Drawn(r)) return;
  g::SetLineStyle(g::LineStyle::Solid, 0, g::kNormalWidth);
  DrawMarker(MapObservation(view, r.ObsJD, r.Magnitude), Colour::LightBlue);
  g::Circle(332, 421, 3);
  g::OutTextXY(339, 425, IdentificationText(r));
}

void LightcurveToolKey(LightcurveView& view, uint8_t scan) {
  using namespace KeyCode;
  switch (scan) {
    case Left:
    case CtrlLeft:
    case Right:
    case CtrlRight:
    case Up:
    case Down:
      MoveSelection(view, scan);
      break;
    case F1:
      g::ClearDevice();
      view.IdentifyOn = !view.IdentifyOn;
      break;
    case CtrlF1:
      IgnoreSelected(view);
      break;
    case F2:
      PickSelected();
      break;
    case F3:
      FindExtremum(view);
      break;
    case F4:
      AddTiming();
      break;
    default:
      break;
  }
}
