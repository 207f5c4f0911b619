// The lightcurve's analysis tools.
#include "plots/lightcurve_tools.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/kwee_van_woerden.h"
#include "core/constants.h"
#include "core/number_text.h"
#include "platform/binary_file.h"
#include "platform/graphics.h"
#include "platform/text_file.h"
#include "platform/tone.h"
#include "plots/plot_frame.h"
#include "shell/config.h"
#include "shell/console.h"


namespace {

static struct {
  std::vector<PickSlot> picks;  // in the order picked
  bool have_fit = false;
  ExtremumTiming fit = {};
} state = {};

void Tone(unsigned hz) {
  platform::ToneStart(hz);
  Pause(1);
  platform::ToneStop();
}

bool Drawn(const ObsRecord& r) { return IsDrawn(r.Magnitude, PlotsNegatives()); }

// F2 and F6 pick ordinary estimates only.
bool Pickable(const ObsRecord& r) { return r.Magnitude != NoMagnitude && r.Magnitude > -5; }

// A circle on the point and a tick at the foot of its panel. EraseMarker repeats the same shapes
// in the background colour, so both uses must keep the same geometry.
void DrawMarker(const PlotPoint& p, int colour) {
  platform::SetColor(colour);
  platform::Circle(p.x, p.y, 3);
  if (p.upper)
    platform::Line(p.x, 194, p.x, 189);
  else
    platform::Line(p.x, 399, p.x, 394);
}

void EraseMarker(const LightcurveView& view, const ObsRecord& r) {
  if (!OnPage(view, r.ObsJD) || r.Magnitude == NoMagnitude) return;
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
  DrawMarker(MapObservation(view, r.ObsJD, r.Magnitude), platform::GetBkColor());
}

void Select(size_t from, size_t to) {
  // Clearing before setting keeps the observation selected when both indexes are equal, as when Up
  // finds the current one.
  Observations()[from].Selected = 0;
  Observations()[to].Selected = 1;
}

// The page of a newly selected observation, wherever it lies, when it is
// not on the page shown; of two pages the one nearer the page shown.
void FollowSelection(LightcurveView& view, long double jd) {
  if (OnPage(view, jd)) return;
  const int32_t page = PageHolding(view, jd, jd > view.PageStart);
  if (page == view.Page) return;
  platform::ClearDevice();
  view.Page = page;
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
      FollowSelection(view, obs[to].ObsJD);
      break;
    case CtrlLeft:
      to = sel >= 19 ? sel - 19 : 0;
      FollowSelection(view, obs[to].ObsJD);
      break;
    case Right:
      to = sel + 1;
      FollowSelection(view, obs[to].ObsJD);
      break;
    case CtrlRight:
      to = last - sel >= 19 ? sel + 19 : last;
      FollowSelection(view, obs[to].ObsJD);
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
  IgnoreMagnitude(SelectedIndex());
}

// Room for `more` picks; false, said on the page, when memory does not
// allow it (the picks made stay).
bool RoomForPicks(size_t more) {
  const size_t needed = state.picks.size() + more;
  if (needed <= state.picks.capacity()) return true;
  try {
    state.picks.reserve(std::max(needed, 2 * state.picks.capacity()));  // F2 after F2 grows it by halves
    return true;
  } catch (const std::bad_alloc&) {
    ShowNote("Not enough memory for " + IntText(static_cast<int64_t>(more)) + " more picks");
    ErrorBeep();
    return false;
  }
}

void PickSelected() {
  if (ObservationCount() == 0) return;
  const ObsRecord& r = Observations()[SelectedIndex()];
  if (!Pickable(r) || !RoomForPicks(1)) return;
  state.picks.push_back({r.ObsJD, r.Magnitude});
}

// F6: every ordinary estimate on the page, both panels, in list order, as
// F2 on each would pick it.
void PickPage(const LightcurveView& view) {
  const ObsRecord* obs = Observations();
  const size_t count = ObservationCount();
  size_t on_page = 0;
  for (size_t i = 0; i < count; ++i) on_page += Pickable(obs[i]) && OnPage(view, obs[i].ObsJD);
  if (!RoomForPicks(on_page)) return;
  for (size_t i = 0; i < count; ++i)
    if (Pickable(obs[i]) && OnPage(view, obs[i].ObsJD)) state.picks.push_back({obs[i].ObsJD, obs[i].Magnitude});
  ShowPassingNote(IntText(static_cast<int64_t>(on_page)) + " obs of this page picked, " +
                      IntText(static_cast<int64_t>(state.picks.size())) + " in all",
                  Colour::LightGreen);
}

void EmptyPickList() { std::vector<PickSlot>().swap(state.picks); }

// The line of the result drawn only where it lies inside the panel's
// columns: a fitted time near or beyond the page's edge draws no line out of
// the frame.
void PanelLine(int x1, int y1, int x2, int y2) {
  const int left = std::max(std::min(x1, x2), kPanelLeft), right = std::min(std::max(x1, x2), kPanelRight);
  if (left > right) return;
  platform::Line(x1 == x2 ? x1 : left, y1, x1 == x2 ? x1 : right, y2);
}

// The fit's label, "Max" or "Min", the time and its error, is centred on the
// column of the fitted time, but moved where needed so that its widest line
// (`width` pixels) lies inside the panel's frame, clear of the magnitude
// labels: the column it is centred on. Centred text of `width` pixels at c
// covers c - width / 2 to c - width / 2 + width - 1.
int LabelColumn(int time_column, int width) {
  const int lowest = kPanelLeft + 1 + width / 2, highest = kPanelRight - width + width / 2;
  if (lowest > highest) return (kPanelLeft + kPanelRight) / 2;
  return std::clamp(time_column, lowest, highest);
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
  PanelLine(x_early, bar, x_late, bar);
  PanelLine(x_early, bar - 5, x_early, bar + 5);
  PanelLine(x_late, bar - 5, x_late, bar + 5);
  PanelLine(x, line_top, x, line_bottom);
  const std::string kind = std::string(fit.Kind == 'M' ? "Max" : "Min") +
                           (fit.Method == TimingMethod::KweeVanWoerden ? " (KvW)" : "");
  const std::string lines[] = {kind, RealText(fit.Time, 12, 5),
                               fit.ErrorKnown ? "\xF1" + RealText(fit.Error, 6, 5) : "\xF1 ? (3 obs)"};
  size_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, line.size());
  const int column = LabelColumn(x, 8 * static_cast<int>(widest));
  platform::SetTextDirection(platform::TextDirection::Horizontal);
  platform::SetTextJustify(platform::HorizJustify::Centre, platform::VertJustify::Centre);
  for (int i = 0; i < 3; ++i) platform::OutTextXY(column, anchor + 10 * i, lines[i]);
}

// F3 fits the parabola, CTRL-F3 the Kwee-van Woerden reflection.
void FindExtremum(const LightcurveView& view, TimingMethod method) {
  platform::ClearDevice();
  state.have_fit = false;  // a failed fit leaves nothing for F4 to write
  const int count = static_cast<int>(state.picks.size());
  std::string reason;
  ExtremumTiming fit;
  long double origin = 0;
  if (count > 0) {
    origin = Trunc(state.picks[0].time - 1);
    for (int i = 0; i < count; ++i) state.picks[i].time -= origin;
  }
  const bool found = method == TimingMethod::KweeVanWoerden
                         ? TimeByKweeVanWoerden(state.picks.data(), count, origin, fit, reason)
                         : TimeExtremum(state.picks.data(), count, origin, fit, reason);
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

// The timings in the file, its lines that are not blank; 0 when it cannot
// be read back.
int64_t TimingsInFile() {
  platform::TextFile file;
  if (!platform::OpenTextFile(file, kTimingsFileName)) return 0;
  int64_t count = 0;
  std::string_view line;
  while (platform::ReadTextLine(file, line)) count += line.find_first_not_of(" \t\r") != std::string_view::npos;
  platform::CloseTextFile(file);
  return count;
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
  const int64_t number = TimingsInFile();
  ShowPassingNote(number > 0 ? "Timing " + IntText(number) + " kept in MERIDAN.$00" : "Timing kept in MERIDAN.$00",
                  Colour::LightGreen);
}

}  // namespace

std::string IdentificationText(const ObsRecord& r) {
  std::string text = "= JD " + RealText(r.ObsJD, 12, 4);
  if (std::fabs(r.Magnitude) == NoMagnitude) {
    text += " ??  ";
  } else if (r.Magnitude < -5) {
    // A stored -13.5 is shown as <13.50.
    text += " <" + RealText(-r.Magnitude, 4, 2);
  } else {
    text += "  " + RealText(r.Magnitude, 4, 2);
  }
  text += " ";
  text += r.Mark;
  text += "  ";
  // The length is bounded by the field size, since a full field may have no terminating zero.
  text.append(r.Observer, strnlen(r.Observer, sizeof r.Observer));
  return text;
}

void ResetLightcurveTools() {
  EmptyPickList();
  state.have_fit = false;
}

// Has a side effect: with no flag set it selects the first observation. It also returns 0 for an
// empty store, so callers check the count first.
size_t SelectedIndex() {
  ObsRecord* obs = Observations();
  const size_t count = ObservationCount();
  for (size_t i = 0; i < count; ++i)
    if (obs[i].Selected == 1) return i;
  if (count > 0) obs[0].Selected = 1;  // no selection: the first observation
  return 0;
}

int PickCount() { return static_cast<int>(state.picks.size()) + 1; }
const PickSlot* PickedSlots() { return state.picks.data(); }

void DrawIdentification(const LightcurveView& view, const ObsRecord& r) {
  platform::SetTextDirection(platform::TextDirection::Horizontal);
  platform::SetTextJustify(platform::HorizJustify::Left, platform::VertJustify::Bottom);
  // Blanked before the test below, so the previous text also goes when nothing new is drawn.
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
    case F6:
      PickPage(view);
      break;
    default:
      break;
  }
}
