// The current selection, kept from one reading to the next.
#include "observations/star_query.h"

StarQueryRecord StarQuery = {};

void ClearStarQuery() { StarQuery = StarQueryRecord{}; }
