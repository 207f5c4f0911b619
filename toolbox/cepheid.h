// Distance of a Cepheid from its period and maximum apparent magnitude, by
// the period-luminosity relations of classical and W Virginis Cepheids.
#pragma once

struct CepheidDistances {
  long double Classical = 0;  // parsecs
  long double WVirginis = 0;  // parsecs
};

// False when the period is not above 0 or a distance is not finite.
bool CepheidDistancesFor(long double max_magnitude, long double period_days, CepheidDistances& out);

void CepheidDistance();
