// The lightcurve screen: entry, the page drawing with its axes, and the
// paging, magnifying and display keys. The analysis keys are in
// lightcurve_tools.cpp.
#include "plots/lightcurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "astro/calendar.h"
#include "core/constants.h"
#include "core/number_text.h"
#include "observations/star_query.h"
#include "observations/store.h"
#include "platform/graphics.h"
#include "platform/program.h"
#include "plots/lightcurve_tools.h"
#include "plots/page_pass.h"
#include "plots/plot_frame.h"
#include "plots/plot_screen.h"
#include "shell/config.h"
#include "shell/console.h"


namespace {

constexpr const char* kTag = "lightcurve";

// The screen state of the current visit.
static struct {
  LightcurveView view;
} state = {};

// Limits the value before the cast, since converting an out-of-range floating value to an integer
// is undefined. The negated test also sends NaN to the minimum.
int32_t ClampToInt32(long double value) {
  if (!(value > static_cast<long double>(std::numeric_limits<int32_t>::min()))) return std::numeric_limits<int32_t>::min();
  if (value > static_cast<long double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

void CentreText() { platform::SetTextJustify(platform::HorizJustify::Centre, platform::VertJustify::Centre); }

// Vertical UT date at a panel edge, its place cleared first.
void DateLabel(int x, int y, long double jd) {
  OverwriteText(x, y, 13, JDToText(jd, 0).substr(0, 11), Colour::LightGrey);
}

std::string TimeLabel(const LightcurveView& view, int step, bool cut) {
  // A step is a tenth of the page. At magnification 10, step 3 lies 100 * 3 / 10 = 30 days after
  // PageStart. At 1000 this integer division would lose the tenths of a day, hence the decimal
  // form below.
  if (view.Magnify < 1000) return IntText(static_cast<int64_t>(view.PageStart) + (100 * step) / view.Magnify, 7);
  std::string text = RealText(static_cast<long double>(view.PageStart) + step / 10.0L, 7, 1);
  // Dropping four characters turns 2450101.3 into 101.3.
  return cut && text.size() > 4 ? text.substr(4) : text;
}

void DrawAxes(const LightcurveView& view) {
  TwoPanelLayout();
  CentreText();
  if (view.UtLabelsOn) {
    platform::SetTextDirection(platform::TextDirection::Vertical);
    const long double start = view.PageStart;
    DateLabel(kPanelLeft, 105, start);
    if (view.Magnify < 1000) {
      DateLabel(kPanelRight, 105, start + 500 / view.Magnify);
      DateLabel(kPanelLeft, 310, start + 500 / view.Magnify);
    }
    DateLabel(kPanelRight, 310, start + 1000 / view.Magnify);
    platform::SetTextDirection(platform::TextDirection::Horizontal);
  }

  platform::SetColor(Colour::LightGrey);
  for (int i = 0; i <= 5; ++i) {
    const int16_t x = static_cast<int16_t>(570 * i / 5 + kPanelLeft);
    if (i >= 1 && i <= 4) {
      for (int k = 0; k <= 45; ++k) {
        PutPixel(x, static_cast<int16_t>(kUpperTop + 4 * k), Colour::LightGrey);
        PutPixel(x, static_cast<int16_t>(kLowerTop + 4 * k), Colour::LightGrey);
      }
    }
    platform::OutTextXY(x, 205, TimeLabel(view, i, i >= 1));
    platform::OutTextXY(x, 410, TimeLabel(view, i + 5, i < 5));
  }

  const int span = view.ScaleSpan;
  for (int i = 0; i <= span; ++i) {
    for (int base : {kUpperTop, kLowerTop}) {
      const int16_t y = static_cast<int16_t>(180 * i / span + base);
      for (int j = 0; j <= 142; ++j) PutPixel(static_cast<int16_t>(kPanelLeft + 4 * j), y, Colour::LightGrey);
      platform::OutTextXY(16, y, MagnitudeLabel(view.ScaleTop, i));
    }
  }
}

// Sets the magnification with the page width and page count that go with
// it; Page is left to the caller.
void SetMagnify(LightcurveView& view, int16_t magnify) {
  view.Magnify = magnify;
  UpdatePage(view);
}

bool SelectedTime(long double& jd) {
  if (ObservationCount() == 0) return false;
  jd = Observations()[SelectedIndex()].ObsJD;
  return true;
}

// The earliest and the latest time of the observations the page pass draws;
// false when it draws none.
bool DrawnTimeRange(long double& first, long double& last) {
  const ObsRecord* obs = Observations();
  const bool negatives = PlotsNegatives();
  bool any = false;
  for (size_t i = 0; i < ObservationCount(); ++i) {
    if (!IsDrawn(obs[i].Magnitude, negatives)) continue;
    const long double jd = obs[i].ObsJD;
    if (!any || jd < first) first = jd;
    if (!any || jd > last) last = jd;
    any = true;
  }
  return any;
}

// Where Ins magnifies into: the selected observation when it is on the
// page, else the earliest observation drawn on the page; false when the
// page draws none.
bool MagnifyFocus(const LightcurveView& view, long double& jd) {
  if (SelectedTime(jd) && OnPage(view, jd)) return true;
  const ObsRecord* obs = Observations();
  const bool negatives = PlotsNegatives();
  bool any = false;
  for (size_t i = 0; i < ObservationCount(); ++i) {
    if (!IsDrawn(obs[i].Magnitude, negatives) || !OnPage(view, obs[i].ObsJD)) continue;
    if (!any || obs[i].ObsJD < jd) jd = obs[i].ObsJD;
    any = true;
  }
  return any;
}

// Home and End: the pages of the first and the last observation drawn (page
// 1 and the last page when none is drawn). Where the first lies on the end
// of page 1, Home still goes to page 1; where the last starts the last page,
// End still goes there.
void FirstOrLastPage(LightcurveView& view, bool last) {
  long double first_jd = 0, last_jd = 0;
  int32_t to = last ? view.PageCount : 1;
  if (DrawnTimeRange(first_jd, last_jd)) to = PageHolding(view, last ? last_jd : first_jd, !last);
  if (to == view.Page) return;
  platform::ClearDevice();
  view.Page = to;
}

void MagnifyIn(LightcurveView& view) {
  long double focus = 0;
  const bool has_focus = MagnifyFocus(view, focus);
  const int64_t first = (static_cast<int64_t>(view.Page) - 1) * 10 + 1;  // of the parts of this page
  SetMagnify(view, static_cast<int16_t>(view.Magnify * 10));
  int64_t page = first;
  if (has_focus) page = std::clamp<int64_t>(PageHolding(view, focus, false), first, first + 9);
  view.Page = page > view.PageCount ? view.PageCount : static_cast<int32_t>(page);
}

// With the selected observation on the page, the page that holds this one;
// otherwise Page div 10.
void MagnifyOut(LightcurveView& view) {
  long double selected = 0;
  const bool keep_selected = SelectedTime(selected) && OnPage(view, selected);
  const int32_t page = view.Page;
  SetMagnify(view, static_cast<int16_t>(view.Magnify / 10));
  if (keep_selected)
    view.Page = (page - 1) / 10 + 1;
  else
    view.Page = page / 10 >= 1 ? page / 10 : 1;
}

bool IsPageKey(uint8_t scan) {
  using namespace KeyCode;
  return scan == PageDown || scan == PageUp || scan == Home || scan == End || scan == Ins || scan == Del ||
         scan == F7 || scan == F8 || scan == F9 || scan == F10;
}

}  // namespace

int16_t EntryMagnify(long double range_days) {
  // Later tests override earlier ones: 45 days passes the first two and gives 100, a page of 10
  // days. The limits are inclusive, so exactly 1000 days gives 10.
  int16_t magnify = 1;
  if (range_days <= 1000) magnify = 10;
  if (range_days <= 100) magnify = 100;
  if (range_days <= 10) magnify = 1000;
  return magnify;
}

int32_t EntryPageOrigin(long double jd_start, int16_t magnify) {
  // Advancing by 10000, 1000 and 100 days (each divided by the
  // magnification, in whole days) brings the start down to a multiple of
  // the finest whole-day step counted from JD 2 000 000.
  const int32_t step = 100 / magnify > 0 ? 100 / magnify : 1000 / magnify;
  const long double offset = jd_start - kFirstPageOrigin;
  if (!(offset >= step)) return kFirstPageOrigin;  // also NaN
  return ClampToInt32(kFirstPageOrigin + std::floor(offset / step) * step);
}

int32_t PageCountFor(long double jd_end, int32_t page_origin, int16_t page_width) {
  // With origin 2450100, width 100 and end 2450350, 2.5 is cut to 2 and gives 3 pages. An end
  // exactly on a page boundary also opens the page that starts there.
  const long double pages = std::trunc((jd_end - page_origin) / page_width) + 1;
  // Catches an end before the origin as well as NaN.
  if (!(pages >= 1)) return 1;
  return ClampToInt32(pages);
}

void UpdatePage(LightcurveView& view) {
  view.PageWidth = static_cast<int16_t>(1000 / view.Magnify);
  view.PageCount = PageCountFor(StarQuery.JDEnd, view.PageOrigin, view.PageWidth);
  // Computed in long double so that a large page number cannot overflow before the clamp.
  const long double start = static_cast<long double>(view.PageOrigin) +
                            static_cast<long double>(view.Page - 1) * view.PageWidth;
  view.PageStart = ClampToInt32(start);
}

void EnterLightcurve(LightcurveView& view) {
  view = LightcurveView{};
  view.Magnify = EntryMagnify(StarQuery.JDEnd - StarQuery.JDStart);
  view.PageOrigin = EntryPageOrigin(StarQuery.JDStart, view.Magnify);
  StoreScale(view.ScaleTop, view.ScaleSpan);
  view.UtLabelsOn = true;
  view.IdentifyOn = true;
  view.Page = 1;
  UpdatePage(view);
  long double selected = 0;
  if (SelectedTime(selected)) view.Page = PageHolding(view, selected, true);
  UpdatePage(view);
}

void DrawLightcurvePage(LightcurveView& view) {
  platform::SetTextDirection(platform::TextDirection::Horizontal);
  BusyIndicator(true);
  KeyLegend(true, kTag);
  UpdatePage(view);

  DrawLightcurvePoints(view, PlotsNegatives(), DrawIdentification);

  platform::SetTextJustify(platform::HorizJustify::Left, platform::VertJustify::Bottom);
  platform::SetColor(Colour::White);
  platform::OutTextXY(79, 10, StarQuery.StarName);
  platform::SetColor(Colour::LightGrey);
  platform::OutTextXY(359, 10, "Lightcurve - page " + IntText(view.Page) + " of " + IntText(view.PageCount));

  DrawAxes(view);
  BusyIndicator(false);
  KeyLegend(true, kTag);
}

bool LightcurveKey(LightcurveView& view, uint8_t ch, uint8_t scan) {
  if (ch == kEsc) return false;
  if (ch != 0) return true;  // any other ordinary key only redraws
  if (!IsPageKey(scan)) {
    LightcurveToolKey(view, scan);
    return true;
  }
  UpdatePage(view);
  if (PagingKey(scan, view.Page, view.PageCount, false)) {
    UpdatePage(view);
    return true;
  }
  using namespace KeyCode;
  switch (scan) {
    case Home:
    case End:
      FirstOrLastPage(view, scan == End);
      break;
    case Ins:
      if (view.Magnify < 1000) {
        platform::ClearDevice();
        MagnifyIn(view);
      }
      break;
    case Del:
      if (view.Magnify > 1) {
        platform::ClearDevice();
        MagnifyOut(view);
      }
      break;
    case F7:
      platform::ClearDevice();
      view.UtLabelsOn = !view.UtLabelsOn;
      break;
    default:
      NegativesAndCaptureKey(scan, kTag);
      break;
  }
  UpdatePage(view);
  return true;
}

void LightcurveScreen() {
  // The view outlives a visit, so it is rebuilt here, and picks and fit from an earlier visit are
  // dropped with it.
  EnterLightcurve(state.view);
  ResetLightcurveTools();
  RunPlotScreen({.Draw = [] { DrawLightcurvePage(state.view); },
                 .Key = [](platform::Key key) { return LightcurveKey(state.view, key.ch, key.scan); }});
}
