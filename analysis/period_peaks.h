// Reading the answer off a spectrum: the five best extrema of the statistic
// (the deepest theta minima or the highest power peaks), each standing for
// a peak of its own, and the false-alarm probability of a power peak under
// white noise.
#pragma once
#include <cstdint>
#include <vector>

struct SpectrumPeak {
  int32_t index = 0;  // trial period number, 1-based
  long double period = 0;
  long double value = 0;
};

// Takes the values of a spectrum one by one in period order and keeps its
// local extrema: a value better than the one before it and at least as good
// as the one after it (the first point of a flat extremum). The first and
// the last trial periods are ends of the range, never extrema. `minima`
// for theta, otherwise power peaks.
struct PeakFinder {
  bool minima = true;
  int32_t seen = 0;
  SpectrumPeak before, candidate;  // the two previous values
  std::vector<SpectrumPeak> extrema;
};
void AddSpectrumValue(PeakFinder& finder, int32_t index, long double period, long double value);

// The best extrema, at most five, best first, each at least one frequency
// resolution (1 / time_span) from every better one: the lesser extrema of
// one noisy peak are not listed beside it. The number found.
int BestPeaks(const PeakFinder& finder, long double time_span, SpectrumPeak best[5]);

// The number of independent frequencies of a search over trial periods
// from `first` to `last` days in `count` steps on observations spanning
// `time_span` days: the frequency range over the resolution 1 / time_span,
// rounded, at least 1 and at most the number of trial periods.
long double IndependentFrequencies(long double time_span, long double first, long double last, int32_t count);

// The probability that white noise gives a peak at least this high
// anywhere among `independent` frequencies: 1 - (1 - exp(-power))^M, for the
// power normalised by the variance as the search normalises it.
long double FalseAlarmProbability(long double power, long double independent);
