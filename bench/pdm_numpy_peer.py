#!/usr/bin/env python3
"""The peer of period_bench's PDM: the same statistic (ten phase bins of two
covers of five, the sum of the bins' variances over ten times the variance
of all, phases counted from the first observation)
written with numpy in double precision, one trial period a vectorised pass
over the observations, on one core. Prints the time a term (observation x
trial period) to set beside period_bench's figures of the same run.

    bench/pdm_numpy_peer.py [OBSERVATIONS] [PERIODS]   (default 50000 1000)

Needs Debian's python3-numpy; measure it in the same run as period_bench.
"""
import sys
import time

import numpy as np


def theta(t, m, period, variance0):
    # The phase tenth counted from the first observation's time; cover A's
    # bins hold tenths (0, 1), (2, 3), ..., cover B's (9, 0), (1, 2), ...
    x = np.abs(t - t[0]) / period
    tenth = np.minimum((10 * (x - np.trunc(x))).astype(np.int64), 9)
    bins = np.concatenate((tenth // 2, 5 + ((tenth + 1) % 10) // 2))
    both = np.concatenate((m, m))
    n = np.bincount(bins, minlength=10).astype(np.float64)
    s = np.bincount(bins, weights=both, minlength=10)
    q = np.bincount(bins, weights=both * both, minlength=10)
    used = n > 0
    # The ten bins' variances over ten times the variance of all.
    return ((q[used] - s[used] * s[used] / n[used]) / n[used]).sum() / (10 * variance0)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 50000
    periods = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    rng = np.random.default_rng(1)
    t = np.sort(rng.uniform(0, 3000, count))
    m = np.round(10 + 0.8 * np.sin(2 * np.pi * t / 5.366) + rng.normal(0, 0.2, count), 1)
    m -= m.mean()
    variance0 = ((m * m).sum() - m.sum() ** 2 / count) / count
    trial = 2 + 8 * np.arange(1, periods + 1) / periods
    start = time.perf_counter()
    best = min((theta(t, m, p, variance0), p) for p in trial)
    seconds = time.perf_counter() - start
    print(f"numpy PDM, {count} observations x {periods} periods on one core: {seconds:.3f} s, "
          f"{seconds / (count * periods) * 1e9:.2f} ns a term (deepest theta {best[0]:.4f} at {best[1]:.4f} d)")


if __name__ == "__main__":
    main()
