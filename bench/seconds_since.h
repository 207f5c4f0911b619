// The wall-clock seconds since a moment, for the benchmark programs.
#pragma once
#include <chrono>

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
