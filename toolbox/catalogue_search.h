// Looks one star up in an electronic GCVS or NSV catalogue and shows its
// catalogued data.
#pragma once

void CatalogueSearch();
