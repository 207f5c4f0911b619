// The magnitude encoding every observation file, the store and every
// analysis share: exactly 99 means no numerical magnitude; a value below -5
// is a fainter-than estimate stored as its negated limit; any other value is
// an ordinary estimate.
#pragma once

constexpr long double NoMagnitude = 99.0L;
// A stored value below this is a fainter-than estimate.
constexpr long double kFainterThanBelow = -5.0L;

inline bool HasNoMagnitude(long double magnitude) { return magnitude == NoMagnitude; }
inline bool IsFainterThan(long double magnitude) { return magnitude < kFainterThanBelow; }
// Neither without a magnitude nor a fainter-than estimate.
inline bool IsOrdinaryEstimate(long double magnitude) {
  return magnitude != NoMagnitude && magnitude >= kFainterThanBelow;
}
