// The setup dialog and the computation of both period searches.
#include "plots/period_setup.h"

#include <cmath>
#include <string>
#include <vector>

#include "analysis/dft.h"
#include "analysis/pdm.h"
#include "analysis/period_peaks.h"
#include "analysis/period_search.h"
#include "analysis/samples.h"
#include "analysis/trial_values.h"
#include "core/constants.h"
#include "core/number_text.h"
#include "observations/star_query.h"
#include "observations/store.h"
#include "platform/binary_file.h"
#include "platform/cpus.h"
#include "platform/files.h"
#include "platform/program.h"
#include "platform/text_screen.h"
#include "plots/spectrum_screen.h"
#include "shell/console.h"
#include "shell/program_state.h"

namespace {

constexpr int32_t kFewestEstimates = 20;
constexpr int32_t kMostIntervals = 10000;
constexpr size_t kWriteChunk = 1 << 16;
constexpr size_t kSetupProgressFrom = 200000;  // observations

// What the two searches say and write differently.
struct SearchTexts {
  SpectrumKind kind;
  const char* name;      // "PDM" or "DFT"
  const char* heading;
  const char* file_name;
  // Sizes the disk check together with a fixed 200 bytes: 10000 PDM intervals ask for 200 + 7 *
  // 10000 = 70200 bytes.
  int32_t bytes_per_interval;
};

// Both result files hold lines of at least 8 bytes (6 characters and CR LF).
constexpr SearchTexts kPdmTexts = {SpectrumKind::Pdm, "PDM", "   Phase Dispersion Minimization period analysis for ",
                                   kPdmFileName, 8};
constexpr SearchTexts kDftTexts = {SpectrumKind::Dft, "DFT", "   Discrete Fourier Transform period analysis for ",
                                   kDftFileName, 8};

static struct {
  long double longest = 0, shortest = 0;  // the period limits of the last run
  uint64_t (*free_disk)() = nullptr;
} state = {};

// A probe set through SetFreeDiskProbe takes the place of the platform's own figure.
uint64_t FreeDisk() { return state.free_disk != nullptr ? state.free_disk() : platform::FreeDiskBytes(); }

// The disk-space check: false, with the message and a pause, when the
// current drive has less free space than `bytes`.
bool DiskSpaceFor(int32_t bytes) {
  if (FreeDisk() >= static_cast<uint64_t>(bytes)) return true;
  platform::GotoXY(1, platform::WhereY());
  platform::WriteLn("Insufficient free disk space - operation aborted");
  Pause(20);
  return false;
}

void PromptAt(int row, const std::string& prompt) {
  platform::GotoXY(1, row);
  // The dialog repeats a prompt on the same row after an unusable answer, so the old answer has to
  // be wiped first.
  platform::ClrEol();
  platform::TextColor(Colour::White);
  platform::Write(prompt);
  platform::TextColor(Colour::Yellow);
}

// Steps 5 to 8 of the dialog: the period limits and the number of intervals.
// The longest period is cut to the time span, and asked again until it is
// positive: any positive range can be searched, sub-day ones included.
PeriodGrid AskPeriods() {
  long double longest = 0;
  do {
    PromptAt(11, "Longest period (days) to test for  ? ");
    longest = PromptReal("");
    if (longest > ObsList.TimeSpan && ObsList.TimeSpan > 0) {
      // Said where it was typed, so that a shortest period above the span
      // is not refused without a word.
      longest = ObsList.TimeSpan;
      PromptAt(11, "Longest period (days) to test for  ? ");
      platform::Write(RealText(longest, 0, 4));
      platform::TextColor(Colour::Black);
      platform::Write(" (cut to the time span observed)");
    }
  } while (!(longest > 0));
  long double shortest = 0;
  do {
    PromptAt(12, "Shortest period (days) to test for ? ");
    shortest = PromptReal("");
    if (shortest < 0) shortest = 0;
  } while (!(shortest < longest));
  int64_t intervals = 0;
  do {
    PromptAt(13, "Number of period intervals to be tested (" + IntText(kMostIntervals, 5) + " max) ? ");
    intervals = PromptInteger("", -32768, 32767);
  } while (intervals < 1 || intervals > kMostIntervals);
  state.longest = longest;
  state.shortest = shortest;
  return {shortest, longest - shortest, static_cast<int32_t>(intervals)};
}

// Gathers text and writes it in blocks of at least kWriteChunk bytes. After a failed write the
// later text is dropped, so the search can run to its end and the failure is reported once. The
// last, shorter block reaches the file only through an explicit Flush before closing.
struct ResultFile {
  platform::BinaryFile file;
  std::string pending;
  bool failed = false;
  void Add(const std::string& text) {
    pending += text;
    if (pending.size() >= kWriteChunk) Flush();
  }
  void Flush() {
    if (!failed && !platform::WriteBlock(file, pending)) failed = true;
    pending.clear();
  }
};

void FileRefusal(const SearchTexts& texts, int error) {
  ShowRefusal(1, 17, std::string("Cannot write ") + texts.file_name + ": " + platform::ErrorText(error), 25);
}

// Steps 12 to 14: the result file, written line by line in period order
// while the workers compute, then the spectrum screen.
void ComputeAndShow(const SearchTexts& texts, const PeriodGrid& grid, const PdmSeries& pdm, const DftSeries& dft) {
  ResultFile out;
  if (!platform::OpenBinaryFile(out.file, texts.file_name, platform::FileMode::Replace)) {
    FileRefusal(texts, out.file.error);
    return;
  }
  out.Add(SpectrumHeader(grid));
  platform::GotoXY(1, 16);
  platform::Write(std::string("Doing ") + texts.name + " : ");
  platform::TextColor(Colour::Yellow);

  SpectrumResult result;
  result.grid = grid;
  PeakFinder peaks;
  peaks.minima = texts.kind == SpectrumKind::Pdm;
  int32_t power_top = 0;
  const bool is_pdm = texts.kind == SpectrumKind::Pdm;
  RunPeriodSearch(
      grid.IntervalCount, platform::UsableCpus(),
      [&](int32_t first, int32_t last, PeriodValue* values) {
        TrialValues(grid, is_pdm ? &pdm : nullptr, dft, first, last, values);
      },
      [&](int32_t i, const PeriodValue& computed) {
        ShowProgress(13, 16, 50, i, grid.IntervalCount);
        PeriodValue value = computed;
        const long double period = TrialPeriod(grid, i);
        if (!is_pdm) {
          value = DftPowerForPowerTop(dft, period, value, power_top);
          power_top = RaisePowerTop(power_top, value.value);
        }
        out.Add(is_pdm ? ThetaLine(value.value) : PowerLine(value.value));
        AddSpectrumValue(peaks, i, period, value.value);
      },
      // A slow trial period (a large store) must not keep the window from
      // answering: between values the window gets its turn.
      [] { platform::KeepAlive(); });
  out.Flush();
  if (out.failed || !platform::CloseBinaryFile(out.file)) {
    const int error = out.file.error;
    platform::AbandonBinaryFile(out.file);
    FileRefusal(texts, error);
    return;
  }
  result.power_top = FinishPowerTop(power_top);
  result.found = BestPeaks(peaks, ObsList.TimeSpan, result.best);
  result.independent = IndependentFrequencies(ObsList.TimeSpan, TrialPeriod(grid, 1),
                                              TrialPeriod(grid, grid.IntervalCount), grid.IntervalCount);
  SpectrumScreen(texts.kind, result);
}

// "Magnitude range observed": the range of the ordinary estimates. A
// fainter-than estimate is a limit, not a magnitude: where the store holds
// one, the range is taken over the ordinary estimates alone (centred ones
// once the store is centred, where the fainter-than estimates are gone).
std::string ObservedRangeText() {
  const ObsRecord* obs = Observations();
  const size_t count = ObservationCount();
  int64_t ordinary = 0;
  long double brightest = 0, faintest = 0;
  for (size_t j = 0; j < count; ++j) {
    const long double m = obs[j].Magnitude;
    // Centred, a fainter-than estimate is already 99 and any other value is ordinary.
    if (Flags.AnalysisInMemory ? m == NoMagnitude : !IsOrdinaryEstimate(m)) continue;
    if (ordinary == 0 || m < brightest) brightest = m;
    if (ordinary == 0 || m > faintest) faintest = m;
    ++ordinary;
  }
  if (ordinary == ObsList.NumericCount) return RealText(ObsList.MagRange, 5, 2);
  if (ordinary == 0) return "none (only fainter-than estimates)";
  return RealText(faintest - brightest, 5, 2);
}

// The mean spacing of the estimates, with 2 decimals as long as they show it.
std::string SpacingText(long double days) { return RealText(days, 5, days >= 0.1L ? 2 : 5); }

// The spacing of the trial periods, with 3 decimals, or as many more as it
// takes to show its first digit.
std::string StepText(long double days) {
  int decimals = 3;
  long double unit = 0.001L;
  while (decimals < 8 && days > 0 && days < unit) ++decimals, unit /= 10;
  return RealText(days, 5, decimals);
}

void PeriodSearch(const SearchTexts& texts) {
  platform::ClrScr();
  platform::TextColor(Colour::Yellow);
  platform::WriteLn(TitleText.Title);
  platform::WriteLn();
  if (ObsList.NumericCount < kFewestEstimates) {
    platform::TextColor(Colour::LightRed);
    platform::WriteLn("Less than 20 numerical estimates available!");
    Pause(25);
    return;
  }
  platform::WriteLn(texts.heading + StarQuery.StarName);
  platform::WriteLn();
  platform::TextColor(Colour::Black);
  platform::WriteLn("Time span observed        = " + RealText(ObsList.TimeSpan, 11, 4) +
                    " (longest testable period in days)");
  platform::WriteLn("Magnitude range observed  = " + ObservedRangeText());
  platform::WriteLn("Number of observations    = " + IntText(ObsList.NumericCount, 5));
  // The time span over the count is the mean spacing of the estimates, no
  // limit on the periods that can be found: it is said as what it is.
  platform::WriteLn("Mean spacing of estimates = " + SpacingText(ObsList.TimeSpan / ObsList.NumericCount) + " days");
  platform::WriteLn();

  if (Flags.AnalysisInMemory) {
    platform::WriteLn(std::string(texts.name) + " setup has already been done");
  } else {
    platform::TextColor(Colour::White);
    const uint8_t answer =
        PromptChoice(std::string(texts.name) + " setup will overwrite the observations in memory.  Continue (Y/N) ? ");
    if (answer == 'N') return;
    platform::Write(std::string("Enter the ") + texts.name + " parameters:");
  }

  const PeriodGrid grid = AskPeriods();
  if (!DiskSpaceFor(200 + texts.bytes_per_interval * grid.IntervalCount)) return;

  HideCursor();
  platform::TextColor(Colour::Black);
  platform::GotoXY(1, 15);
  platform::Write("Testing " + RealText(grid.Shortest, 4, 3) + " to " + RealText(state.longest, 4, 3) + " days; " +
                  IntText(grid.IntervalCount) + " intervals (" + StepText(grid.Range / grid.IntervalCount) +
                  " days apart)");
  platform::GotoXY(1, 16);
  platform::Write(std::string("Doing ") + texts.name + " setup...");

  if (!Flags.AnalysisInMemory) CentreObservations();
  // The store holds the centred values from now on, whatever follows.
  MarkAnalysisInMemory();

  // The searches read the centred store in place.
  const SampleSpan samples = SamplesOf(Observations(), ObservationCount(), &ObsRecord::ObsJD, &ObsRecord::Magnitude);
  // A large store takes a visible time to prepare: a progress bar after
  // the setup line.
  const bool show_progress = samples.count >= kSetupProgressFrom;
  const PreparationProgress progress = [&](size_t done, size_t total) {
    if (!show_progress) return;
    ShowProgress(20, 16, 40, static_cast<int32_t>(done * 1000 / (total > 0 ? total : 1)), 1000);
    platform::KeepAlive();
  };
  PdmSeries pdm;
  DftSeries dft;
  bool possible = false;
  if (texts.kind == SpectrumKind::Pdm) {
    pdm = PreparePdm(samples, progress);
    possible = PdmPossible(pdm);
  } else {
    dft = PrepareDft(samples, progress);
    possible = DftPossible(dft);
  }
  if (show_progress) {
    platform::GotoXY(1, 16);
    platform::ClrEol();
  }
  if (!possible) {
    ShowRefusal(1, 17, "no spectrum can be computed", 25);
    return;
  }
  ComputeAndShow(texts, grid, pdm, dft);
}

}  // namespace

// Passing null brings back the platform's own figure.
void SetFreeDiskProbe(uint64_t (*probe)()) { state.free_disk = probe; }

void PdmScreen() { PeriodSearch(kPdmTexts); }

void DftScreen() { PeriodSearch(kDftTexts); }
