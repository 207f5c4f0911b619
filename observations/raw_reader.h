// Reads the observations of a query's star and interval from an AAVSO RAW
// file (fixed columns, times as Julian Days) into the store.
#pragma once
#include <string_view>

#include "observations/observation_fields.h"

void ReadRawFile(std::string_view file, const ObservationQuery& query);
