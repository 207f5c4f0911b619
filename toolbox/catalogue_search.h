// Looks one star up in an electronic GCVS or NSV catalogue and shows its
// catalogued data.
#pragma once
#include <string>

#include "toolbox/catalogue.h"

struct CatalogueScan {
  bool read_well = false;  // the file was opened and read to the match or its end
  bool found = false;
  CatalogueLayout layout = CatalogueLayout::Gcvs1950;
  std::string line;  // the line shown in full
};

// Reads the catalogue from the top until the star (upper case, no blanks)
// is found, showing the progress on row 12 (and, in component mode, the
// first match in short form on row 10).
CatalogueScan ScanCatalogue(const std::string& file_name, const std::string& star);

void CatalogueSearch();
