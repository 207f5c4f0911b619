// The lightcurve's analysis tools.
#include "plots/lightcurve_tools.h"

#include <cmath>
#include <cstring>
#include <string>

#include "analysis/kwee_van_woerden.h"
#include "core/constants.h"
#include "core/number_text.h"
#include "platform/binary_file.h"
#include "platform/graphics.h"
#include "platform/tone.h"
#include "plots/plot_frame.h"
#include "shell/config.h"
#include "shell/console.h"


namespace {

static struct {
  PickSlot picks[kPickSlots] = {};
  int pick_count = 1;  // the next slot to fill, 1-based
  bool have_fit = false;
  ExtremumTiming fit = {};
} state = {};

void Tone(unsigned hz) {
  platform::ToneStart(hz);
  Pause(1);
  platform::ToneStop();
}

bool Drawn(const ObsRecord& r) {
  if (r.Magnitude == NoMagnitude) return false;
  return r.Magnitude >= -5 || ProgramConfig.PlotNegative == 'Y';
}

void DrawMarker(const PlotPoint& p, int colour) {
  platform::SetColor(colour);
  platform::Circle(p.x, p.y, 3);
  if (p.upper)
    platform::Line(p.x, 194, p.x, 189);
  else
    platform::Line(p.x, 399, p.x, 394);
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
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
  DrawMarker(MapObservation(view, r.ObsJD, r.Magnitude), platform::GetBkColor());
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
      if (obs[to].ObsJD - start < 0 && view.Page > 1) platform::ClearDevice(), --view.Page;
      break;
    case CtrlLeft:
      to = sel >= 19 ? sel - 19 : 0;
      if (to > 0 && obs[to - 1].ObsJD - start < 0 && view.Page > 1) platform::ClearDevice(), --view.Page;
      break;
    case Right:
      to = sel + 1;
      if (obs[to].ObsJD - start > width && view.Page < view.PageCount) platform::ClearDevice(), ++view.Page;
      break;
    case CtrlRight:
      to = last - sel >= 19 ? sel + 19 : last;
      if (to < last && obs[to + 1].ObsJD - start > width && view.Page < view.PageCount)
        platform::ClearDevice(), ++view.Page;
      break;
    case Up:
      platform::ClearDevice();
      to = last;
      for (size_t i = 0; i < count; ++i)
        if (obs[i].ObsJD >= start) {
          to = i;
          break;
        }
      break;
    case Down:
      platform::ClearDevice();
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
  platform::ClearDevice();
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
  platform::SetColor(Colour::LightRed);
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
  platform::Line(x_early, bar, x_late, bar);
  platform::Line(x_early, bar - 5, x_early, bar + 5);
  platform::Line(x_late, bar - 5, x_late, bar + 5);
  platform::Line(x, line_top, x, line_bottom);
  platform::SetTextDirection(platform::TextDirection::Horizontal);
  platform::SetTextJustify(platform::HorizJustify::Centre, platform::VertJustify::Centre);
  const char* method = fit.Method == TimingMethod::KweeVanWoerden ? " (KvW)" : "";
  platform::OutTextXY(x, anchor, std::string(fit.Kind == 'M' ? "Max" : "Min") + method);
  platform::OutTextXY(x, anchor + 10, RealText(fit.Time, 12, 5));
  platform::OutTextXY(x, anchor + 20, fit.ErrorKnown ? "\xF1" + RealText(fit.Error, 6, 5) : "\xF1 ? (3 obs)");
}

// F3 fits the parabola, CTRL-F3 the Kwee-van Woerden reflection.
void FindExtremum(const LightcurveView& view, TimingMethod method) {
  platform::ClearDevice();
  state.have_fit = false;  // a failed fit leaves nothing for F4 to write
  const int count = state.pick_count - 1;
  std::string reason;
  ExtremumTiming fit;
  long double origin = 0;
  if (count > 0) {
    origin = Trunc(state.picks[0].time - 1);
    for (int i = 0; i < count; ++i) state.picks[i].time -= origin;
  }
  const bool found = method == TimingMethod::KweeVanWoerden
                         ? TimeByKweeVanWoerden(state.picks, count, origin, fit, reason)
                         : TimeExtremum(state.picks, count, origin, fit, reason);
  if (!found) {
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
  if (platform::AppendToFile(kTimingsFileName, line) != 0) {
    ShowNote("Cannot write MERIDAN.$00: timing not saved");
    ErrorBeep();
    return;
  }
  Tone(100);
}

}  // namespace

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
  platform::SetTextDirection(platform::TextDirection::Horizontal);
  platform::SetTextJustify(platform::HorizJustify::Left, platform::VertJustify::Bottom);
  BlankText(339, 425, 39);
  // An observation that is not drawn (no magnitude, or a hidden
  // fainter-than estimate) is neither marked nor named: the line stays clear.
  if (!view.IdentifyOn || !Drawn(r)) return;
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
  DrawMarker(MapObservation(view, r.ObsJD, r.Magnitude), Colour::LightBlue);
  platform::Circle(332, 421, 3);
  platform::OutTextXY(339, 425, IdentificationText(r));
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
      platform::ClearDevice();
      view.IdentifyOn = !view.IdentifyOn;
      break;
    case CtrlF1:
      IgnoreSelected(view);
      break;
    case F2:
      PickSelected();
      break;
    case F3:
      FindExtremum(view, TimingMethod::Parabola);
      break;
    case CtrlF3:
      FindExtremum(view, TimingMethod::KweeVanWoerden);
      break;
    case F4:
      AddTiming();
      break;
    default:
      break;
  }
}
