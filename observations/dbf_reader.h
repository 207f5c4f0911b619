// Reads the observations of a query's star and interval from a dBASE III
// table of the observing section's three fixed layouts into the store.
#pragma once
#include <string_view>

#include "observations/observation_fields.h"

void ReadDbfFile(std::string_view file, const ObservationQuery& query);
