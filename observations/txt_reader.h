// Reads the observations of a query's star and interval from a text file
// in the VSOLJ format (name, compact date, magnitude, observer) into the store.
#pragma once
#include <string_view>

#include "observations/observation_fields.h"

void ReadTxtFile(std::string_view file, const ObservationQuery& query);
