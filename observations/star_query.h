// The current selection: data file, star (and band), JD interval and the star's
// coordinates for the heliocentric correction.
#pragma once
#include <string>

#include "observations/observation_fields.h"

struct StarQueryRecord {
  std::string CurrentDataFile;
  std::string StarName;
  std::string Band;  // AAVSO files only: upper case; empty for every band
  long double JDStart = 0, JDEnd = 0;
  long double RAHours = 0, RAMinutes = 0;
  char DecSign = '+';
  long double DecDegrees = 0, DecMinutes = 0;
};

extern StarQueryRecord StarQuery;

// No selection, as at start-up.
void ClearStarQuery();

// The selection of the current reading, as a reader takes it.
inline ObservationQuery CurrentQuery() {
  return {StarQuery.StarName, StarQuery.JDStart, StarQuery.JDEnd, StarQuery.Band};
}
