// Speed and exactness of the period searches. Three series: 50,000
// generated observations over 10,000 days (a 5.366-day sine with noise, one
// in a hundred without a magnitude) searched over 1 to 11 days in 10,000
// steps, delta Cep (3,072 AAVSO estimates) over 2 to 10 days and SS Cyg
// (6,080) over 20 to 100 days, both in 10,000 steps. Each search runs on 1,
// 2 and all cores and is compared, line by line over every trial period,
// with a plain loop that evaluates the formulas term by term in extended
// arithmetic. The plain loop is timed on one thread: over every trial
// period for PDM, over every 25th for the DFT (its extended sines and
// cosines are slow), scaled to all periods; for the comparison the plain
// loop runs on all cores. Each search's time is the best of three runs.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "analysis/dft.h"
#include "analysis/pdm.h"
#include "analysis/period_search.h"
#include "bench/seconds_since.h"
#include "observations/dbf_reader.h"
#include "observations/raw_reader.h"
#include "observations/star_query.h"
#include "observations/store.h"
#include "platform/cpus.h"
#include "platform/headless.h"
#include "tests/analysis/period_reference.h"

namespace {

constexpr int kDftSampleStep = 25;

struct Series {
  std::string name;
  std::vector<long double> jd, mag;  // centred
  PeriodGrid grid;
};

// Centred on the means as the search setup centres the store.
void Centre(Series& s) {
  long double sum_jd = 0, sum_mag = 0;
  int32_t numeric = 0;
  for (size_t j = 0; j < s.jd.size(); ++j) {
    if (s.mag[j] == NoMagnitude) continue;
    ++numeric;
    if (s.mag[j] > -5) sum_jd += s.jd[j], sum_mag += s.mag[j];
  }
  const long double mean_jd = sum_jd / numeric, mean_mag = sum_mag / numeric;
  for (size_t j = 0; j < s.jd.size(); ++j) {
    s.jd[j] = CentredJD(s.jd[j], mean_jd);
    s.mag[j] = CentredMagnitude(s.mag[j], mean_mag);
  }
}

Series Generated() {
  Series s{"generated 50,000", {}, {}, {1, 10, 10000}};
  std::mt19937_64 random(20261223);
  std::uniform_real_distribution<double> uniform(0, 1);
  std::normal_distribution<double> noise(0, 0.25);
  long double jd = 2445000.25L;
  for (int j = 0; j < 50000; ++j) {
    jd += static_cast<long double>(uniform(random)) * 0.4L;
    s.jd.push_back(jd);
    const long double m = 8 + 0.7L * std::sin(2 * 3.14159265358979323846L * jd / 5.366L) + noise(random);
    s.mag.push_back(j % 100 == 7 ? NoMagnitude : std::round(m * 10) / 10);
  }
  Centre(s);
  return s;
}

Series Real(const char* name, const char* path, const char* star, ObservationReader reader, PeriodGrid grid) {
  platform::headless::StartForTest("");
  StarQuery.CurrentDataFile = path;
  StarQuery.StarName = star;
  StarQuery.JDStart = 0;
  StarQuery.JDEnd = 1e7L;
  ResetStore();
  reader(path, CurrentQuery());
  Series s{name, {}, {}, grid};
  for (size_t j = 0; j < ObservationCount(); ++j) {
    s.jd.push_back(Observations()[j].ObsJD);
    s.mag.push_back(Observations()[j].Magnitude);
  }
  Centre(s);
  return s;
}



long double PlainTheta(const Series& s, long double period) { return period_reference::Theta(s.jd, s.mag, period); }
long double PlainPower(const Series& s, long double period) { return period_reference::Power(s.jd, s.mag, period); }

// `list_order`: PDM's sums in extended arithmetic in list order (PdmTheta)
// in place of the integer sums with their fallback (PdmValue).
std::vector<std::string> Search(const Series& s, bool pdm, unsigned threads, double& seconds, int& inexact,
                                bool list_order = false) {
  std::vector<std::string> lines(static_cast<size_t>(s.grid.IntervalCount));
  const auto start = std::chrono::steady_clock::now();
  const PdmSeries pdm_series = pdm ? PreparePdm(SamplesOf(s.jd.data(), s.mag.data(), s.jd.size())) : PdmSeries{};
  const DftSeries dft_series = pdm ? DftSeries{} : PrepareDft(SamplesOf(s.jd.data(), s.mag.data(), s.jd.size()));
  inexact = 0;
  RunPeriodSearch(
      s.grid.IntervalCount, threads,
      [&](int32_t first, int32_t last, PeriodValue* out) {
        PdmScratch scratch;
        for (int32_t i = first; i <= last; ++i) {
          const long double p = TrialPeriod(s.grid, i);
          out[i - first] = !pdm         ? DftPower(dft_series, p)
                           : list_order ? PeriodValue{PdmTheta(pdm_series, p, scratch), 0, true}
                                        : PdmValue(pdm_series, p, scratch);
        }
      },
      [&](int32_t i, const PeriodValue& v) {
        inexact += v.exact ? 0 : 1;
        lines[static_cast<size_t>(i - 1)] = pdm ? ThetaLine(v.value) : PowerLine(v.value);
      });
  seconds = SecondsSince(start);
  return lines;
}

bool only_fast = false;  // --fast: no plain loop, no comparison

void Report(const Series& s, bool pdm) {
  const int32_t count = s.grid.IntervalCount;
  const int step = pdm ? 1 : kDftSampleStep;
  std::vector<std::string> plain(static_cast<size_t>(count));
  const auto plain_line = [&](int32_t i) {
    const long double p = TrialPeriod(s.grid, i);
    return pdm ? ThetaLine(PlainTheta(s, p)) : PowerLine(PlainPower(s, p));
  };
  const auto start = std::chrono::steady_clock::now();
  for (int32_t i = 1; i <= count && !only_fast; i += step) plain[static_cast<size_t>(i - 1)] = plain_line(i);
  const double plain_seconds = SecondsSince(start) * step;
  if (!only_fast && step > 1) {
    RunPeriodSearch(
        count, std::thread::hardware_concurrency(),
        [&](int32_t first, int32_t last, PeriodValue*) {
          for (int32_t i = first; i <= last; ++i)
            if ((i - 1) % step != 0) plain[static_cast<size_t>(i - 1)] = plain_line(i);
        },
        [](int32_t, const PeriodValue&) {});
  }
  std::printf("%s, %s", s.name.c_str(), pdm ? "PDM" : "DFT");
  if (!only_fast)
    std::printf(": plain extended loop, 1 thread: %.2f s%s", plain_seconds, pdm ? "" : " (timed on every 25th period, scaled)");
  std::printf("\n");
  const unsigned all = std::thread::hardware_concurrency();
  for (unsigned threads : {1u, 2u, all})
    for (bool list_order : pdm ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
    double seconds = 0;
    int inexact = 0;
    // The best of three runs: the machine may be shared.
    std::vector<std::string> lines = Search(s, pdm, threads, seconds, inexact, list_order);
    for (int run = 0; run < 2; ++run) {
      double again = 0;
      lines = Search(s, pdm, threads, again, inexact, list_order);
      if (again < seconds) seconds = again;
    }
    int differ = 0, compared = 0;
    for (int32_t i = 1; i <= count; ++i, ++compared) differ += lines[static_cast<size_t>(i - 1)] != plain[static_cast<size_t>(i - 1)];
    std::printf("  %2u threads: %7.3f s", threads, seconds);
    if (!only_fast)
      std::printf("  %6.1fx the plain loop  %d of %d lines differ", plain_seconds / seconds, differ, compared);
    if (!pdm) std::printf("  (%d of %d powers taken from the extended formula)", count - inexact, count);
    if (pdm && list_order) std::printf("  (sums in list order)");
    if (pdm && !list_order) std::printf("  (integer sums; %d of %d thetas from the list-order sums)", count - inexact, count);
    const double terms = static_cast<double>(s.jd.size()) * count;
    // CPU time as the time on the threads the process may run at once.
    std::printf("  %.2f ns a term (time x threads)", seconds * std::min(threads, platform::UsableCpus()) * 1e9 / terms);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  only_fast = argc > 1 && std::string(argv[1]) == "--fast";
  const Series generated = Generated();
  const Series cep = Real("delta Cep 3,072", MERIDAN_TEST_DATA "/period/DELCEP.RAW", "DEL CEP", ReadRawFile, {2, 8, 10000});
  const Series cyg = Real("SS Cyg 6,080", MERIDAN_TEST_DATA "/period/SSCYG.DBF", "SS CYG", ReadDbfFile, {20, 80, 10000});
  std::printf("%zu generated observations, %zu delta Cep and %zu SS Cyg estimates; %u cores\n", generated.jd.size(),
              cep.jd.size(), cyg.jd.size(), std::thread::hardware_concurrency());
  for (const Series* s : {&generated, &cep, &cyg}) {
    Report(*s, true);
    Report(*s, false);
  }
  return 0;
}
