// Star names turned into the keys of the electronic variable-star
// catalogues, and the catalogue lines matched against them. Three layouts:
// the fixed-column GCVS and NSV of equinox 1950, and the pipe-separated
// J2000 GCVS of today.
#pragma once
#include <string>
#include <string_view>

struct GcvsName {
  std::string Key;        // 8 characters: designation in 5, constellation in 3
  bool ComponentMode = false;
  std::string Component;  // the component characters removed from the name
};

// The key of a typed name, upper-cased with every blank removed.
GcvsName GcvsKey(std::string name);
// "NSV 123" or "NSV123" -> "00123".
std::string NsvKey(std::string_view name);

enum class CatalogueLayout { Gcvs1950, Nsv1950, GcvsJ2000 };

// The layout of a catalogue: NSV when the file or the star name begins with
// "NSV"; otherwise the J2000 GCVS when one of the first lines holds a "|".
CatalogueLayout ChooseLayout(std::string_view file_name, std::string_view star_name,
                             std::string_view first_lines);

// Columns from (1-based) `first` to `last` of a line, shorter or empty where
// the line ends first.
std::string_view Columns(std::string_view line, size_t first, size_t last);

// A 1950 GCVS line whose columns 7 to 20 are already upper-cased.
bool GcvsLineMatches(std::string_view line, const GcvsName& name);
bool NsvLineMatches(std::string_view line, std::string_view key);

// The key of a J2000 name field ("SS    Cyg", "omi 1 CMa", "V0603 Aql"):
// designation, component and constellation in upper case, the designation in
// the 1950 catalogue's spelling ("OMICR", "V 603"), so both layouts share GcvsKey.
struct J2000Name {
  std::string Designation;
  std::string Spelled;  // the designation as the file spells it ("DEL", "V0603")
  std::string Component;
  std::string Constellation;
};
bool ReadJ2000Name(std::string_view line, J2000Name& name);
bool J2000LineMatches(std::string_view line, const GcvsName& name);

// The fields of a J2000 line, trimmed: [0] number ... [14] other designation.
struct J2000Record {
  std::string Name, Position, Type, Max, MinI, MinII, System, Epoch, Year, Period, Spectrum;
  bool Notes = false;
};
bool ReadJ2000Record(std::string_view line, J2000Record& record);
