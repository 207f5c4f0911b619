// One period search over a large list, as the period setup runs it, in a
// process of its own so that its peak memory is its own:
//
//   scale_bench pdm|dft N [PERIODS] [--check K] [--limit]
//
// N observations (records of the store's layout) spread over 20,000 days: a
// 5.366-day sine of 0.7 magnitudes with noise, magnitudes in tenths, one in
// a hundred without a magnitude; centred as the setup centres the store;
// PERIODS trial periods (default 1,000) from 1 to 11 days on the CPUs the
// process may use. Prints the setup and search times, the memory resident
// before the search (the store) and at its peak, in bytes an observation
// beyond the store, the powers taken from each evaluation, and a checksum of
// the result lines (equal lines give equal sums). --check K also compares
// every K-th line with the plain extended evaluation. --limit runs the
// setup and search in a child process whose address space is limited to
// what it had with the store, plus 16 bytes an observation and 80 MiB a
// worker (its stack, its memory arena and its scratch), and says whether the
// search completed there.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "analysis/dft.h"
#include "analysis/pdm.h"
#include "analysis/period_search.h"
#include "analysis/trial_values.h"
#include "bench/seconds_since.h"
#include "observations/store.h"
#include "platform/cpus.h"
#include "tests/analysis/period_reference.h"

namespace {

// Resident and peak resident memory of the process, in bytes.
long long StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + std::strlen(field)) * 1024;
  return 0;
}

std::vector<ObsRecord> Generated(size_t count) {
  std::vector<ObsRecord> records(count);
  std::mt19937_64 random(20270102);
  std::uniform_real_distribution<double> uniform(0, 1);
  std::normal_distribution<double> noise(0, 0.25);
  long double sum_jd = 0, sum_mag = 0;
  size_t numeric = 0;
  for (size_t j = 0; j < count; ++j) {
    ObsRecord& r = records[j];
    r.ObsJD = 2445000.25L + 20000.0L * static_cast<long double>(j) / static_cast<long double>(count) +
              static_cast<long double>(uniform(random)) * 0.01L;
    const long double m = 8 + 0.7L * std::sin(2 * 3.14159265358979323846L * r.ObsJD / 5.366L) + noise(random);
    r.Magnitude = j % 100 == 7 ? 99.0L : std::round(m * 10) / 10;
    if (r.Magnitude != 99) ++numeric, sum_jd += r.ObsJD, sum_mag += r.Magnitude;
  }
  const long double mean_jd = sum_jd / numeric, mean_mag = sum_mag / numeric;
  for (ObsRecord& r : records) {
    r.ObsJD = CentredJD(r.ObsJD, mean_jd);
    r.Magnitude = CentredMagnitude(r.Magnitude, mean_mag);
  }
  return records;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: scale_bench pdm|dft N [PERIODS] [--check K]\n");
    return 2;
  }
  const bool pdm = std::string(argv[1]) == "pdm";
  const size_t count = std::strtoull(argv[2], nullptr, 10);
  const int32_t periods = argc > 3 && argv[3][0] != '-' ? std::atoi(argv[3]) : 1000;
  int check = 0;
  for (int i = 3; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--check") check = std::atoi(argv[i + 1]);

  const std::vector<ObsRecord> records = Generated(count);
  const long long store_bytes = StatusBytes("VmRSS:");
  const unsigned threads = platform::UsableCpus();
  const PeriodGrid grid{1, 10, periods};

  bool limit = false;
  for (int i = 3; i < argc; ++i) limit = limit || std::string(argv[i]) == "--limit";
  if (limit) {
    const long long allowed = StatusBytes("VmSize:") + 16 * static_cast<long long>(count) + threads * (80ll << 20);
    const pid_t child = fork();
    if (child == 0) {
      const rlimit as{static_cast<rlim_t>(allowed), static_cast<rlim_t>(allowed)};
      setrlimit(RLIMIT_AS, &as);
      try {
        const SampleSpan samples = SamplesOf(records.data(), records.size(), &ObsRecord::ObsJD, &ObsRecord::Magnitude);
        const PdmSeries pdm_series = pdm ? PreparePdm(samples) : PdmSeries{};
        const DftSeries dft_series = pdm ? DftSeries{} : PrepareDft(samples);
        RunPeriodSearch(
            periods, threads,
            [&](int32_t first, int32_t last, PeriodValue* out) {
              TrialValues(grid, pdm ? &pdm_series : nullptr, dft_series, first, last, out);
            },
            [](int32_t, const PeriodValue&) {});
      } catch (const std::bad_alloc&) {
        _exit(3);
      } catch (...) {
        _exit(4);
      }
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const bool completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::printf("%s n=%zu under an address-space limit of %.1f MiB (%u workers): %s\n", pdm ? "PDM" : "DFT", count,
                allowed / 1048576.0, threads,
                completed ? "completed"
                          : WIFEXITED(status) && WEXITSTATUS(status) == 3 ? "out of memory" : "failed");
    return completed ? 0 : 1;
  }

  auto start = std::chrono::steady_clock::now();
  const SampleSpan samples = SamplesOf(records.data(), records.size(), &ObsRecord::ObsJD, &ObsRecord::Magnitude);
  const PdmSeries pdm_series = pdm ? PreparePdm(samples) : PdmSeries{};
  const DftSeries dft_series = pdm ? DftSeries{} : PrepareDft(samples);
  const double setup_seconds = SecondsSince(start);

  start = std::chrono::steady_clock::now();
  std::vector<std::string> lines(static_cast<size_t>(periods));
  int32_t power_top = 0;
  int inexact = 0;
  RunPeriodSearch(
      periods, threads,
      [&](int32_t first, int32_t last, PeriodValue* out) {
        TrialValues(grid, pdm ? &pdm_series : nullptr, dft_series, first, last, out);
      },
      [&](int32_t i, const PeriodValue& computed) {
        PeriodValue v = computed;
        if (!pdm) {
          v = DftPowerForPowerTop(dft_series, TrialPeriod(grid, i), v, power_top);
          power_top = RaisePowerTop(power_top, v.value);
        }
        inexact += v.exact ? 0 : 1;
        lines[static_cast<size_t>(i - 1)] = pdm ? ThetaLine(v.value) : PowerLine(v.value);
      });
  const double search_seconds = SecondsSince(start);
  const long long peak_bytes = StatusBytes("VmHWM:");

  uint64_t checksum = 1469598103934665603ull;
  for (const std::string& line : lines)
    for (char c : line) checksum = (checksum ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  std::printf("%s n=%zu periods=%d threads=%u: setup %.3f s, search %.3f s; store %.1f MiB, peak %.1f MiB, "
              "%.1f bytes an observation beyond the store; %d of %d values from the extended formula; "
              "lines %016llx\n",
              pdm ? "PDM" : "DFT", count, periods, threads, setup_seconds, search_seconds, store_bytes / 1048576.0,
              peak_bytes / 1048576.0, static_cast<double>(peak_bytes - store_bytes) / static_cast<double>(count),
              periods - inexact, periods, static_cast<unsigned long long>(checksum));
  if (check > 0) {
    std::vector<long double> jd, mag;
    for (const ObsRecord& r : records) jd.push_back(r.ObsJD), mag.push_back(r.Magnitude);
    int differ = 0, compared = 0;
    for (int32_t i = 1; i <= periods; i += check, ++compared) {
      const long double p = TrialPeriod(grid, i);
      const std::string plain = pdm ? ThetaLine(period_reference::Theta(jd, mag, p))
                                    : PowerLine(period_reference::Power(jd, mag, p));
      differ += plain != lines[static_cast<size_t>(i - 1)];
    }
    std::printf("  %d of %d lines checked against the plain extended loop differ\n", differ, compared);
  }
  return 0;
}
