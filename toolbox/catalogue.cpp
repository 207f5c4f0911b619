// Catalogue keys and line matching.
#include "toolbox/catalogue.h"

#include "core/ascii.h"

namespace {

// A rule replaces the beginning of a typed name and keeps what follows, so MUCEP becomes MIUCEP.
struct GreekRule {
  std::string_view full;
  std::string_view catalogue;
};
// The full names the catalogue shortens, tried in this order.
constexpr GreekRule kGreekRules[] = {
    {"EPSILON", "EPSIL"},
    {"ZETA", "DZETA"},
    {"LAMBDA", "LAMBD"},
    {"MU", "MIU"},
    {"NU", "NIU"},
    {"XI", "KSI"},
    {"OMICRON", "OMICR"},
    {"UPSILON", "UPSIL"},
    {"CHI", "KHI"},
};

// The 1950 catalogue's Greek designations and the J2000 file's forms.
struct GreekSpelling {
  std::string_view gcvs1950;
  std::string_view j2000;
};
// The 1950 column must agree with the results of kGreekRules, since both end up in the same
// comparison. These forms have at most five letters, the room a key has before the constellation.
constexpr GreekSpelling kGreekSpellings[] = {
    {"ALPHA", "ALF"},
    {"BETA", "BET"},
    {"GAMMA", "GAM"},
    {"DELTA", "DEL"},
    {"EPSIL", "EPS"},
    {"DZETA", "ZET"},
    {"ETA", "ETA"},
    {"THETA", "TET"},
    {"IOTA", "IOT"},
    {"KAPPA", "KAP"},
    {"LAMBD", "LAM"},
    {"MIU", "MU."},
    {"NIU", "NU."},
    {"KSI", "KSI"},
    {"OMICR", "OMI"},
    {"PI", "PI."},
    {"RHO", "RHO"},
    {"SIGMA", "SIG"},
    {"TAU", "TAU"},
    {"UPSIL", "UPS"},
    {"PHI", "PHI"},
    {"KHI", "KHI"},
    {"PSI", "PSI"},
    {"OMEGA", "OME"},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Removes blanks only, not tabs or line ends; a text of nothing but blanks becomes empty.
std::string Trim(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

// Builds the eight-character key of the 1950 catalogue: designation on the left, constellation in
// the last three places, blanks between. RRLYR becomes "RR   LYR" and MUCEP "MIU  CEP". The name
// must come in capitals and without blanks. One that is still longer than eight keeps its length
// and matches no GCVS line.
GcvsName GcvsKey(std::string name) {
  GcvsName result;
  if (name == "LCAR") name = "ZZCAR";
  for (const GreekRule& rule : kGreekRules) {
    if (name.starts_with(rule.full)) {
      name = std::string(rule.catalogue) + name.substr(rule.full.size());
      break;
    }
  }
  // Digits and hyphens just before the constellation are taken off from the right and put in front
  // of the component, which keeps their order. Names in V are left out because there the digits
  // are the designation, as in V603AQL.
  while (name.size() > 3 && name[0] != 'V') {
    const char c = name[name.size() - 4];
    if (!IsDigit(c) && c != '-') break;
    result.Component.insert(0, 1, c);
    name.erase(name.size() - 4, 1);
    result.ComponentMode = true;
  }
  if (name.size() < 8) {
    if (name.size() >= 2 && name[0] == 'V' && name[1] >= '1' && name[1] <= '9') {
      // Numbers are right-aligned behind the V: V603AQL becomes "V 603AQL", and V1500CYG is full
      // already.
      name.insert(1, 8 - name.size(), ' ');
    } else if (name.size() >= 4 && name.size() <= 7) {
      const size_t at = name.size() == 7 ? 4 : name.size() - 3;  // 4 -> 2nd, 5 -> 3rd, 6 -> 4th, 7 -> 5th
      name.insert(at, 8 - name.size(), ' ');
    }
  }
  result.Key = name;
  return result;
}

// "NSV 123" gives "00123". The key has at least five characters even for an empty name, so
// NsvLineMatches never gets an empty prefix, which would fit every line.
std::string NsvKey(std::string_view name) {
  std::string key;
  for (char c : name)
    if (c != ' ') key.push_back(c);
  if (AsciiUpper(key).starts_with("NSV")) key.erase(0, 3);
  if (key.size() < 5) key.insert(0, 5 - key.size(), '0');
  return key;
}

CatalogueLayout ChooseLayout(std::string_view file_name, std::string_view star_name, std::string_view first_lines) {
  // The pick list gives a full path: the file's own name is what counts.
  const size_t slash = file_name.find_last_of("\\/:");
  const std::string base = AsciiUpper(std::string(slash == std::string_view::npos ? file_name : file_name.substr(slash + 1)));
  // The NSV test comes first, so a star or file named NSV decides the layout even when the lines
  // contain bars.
  if (base.starts_with("NSV") || AsciiUpper(std::string(star_name)).starts_with("NSV")) return CatalogueLayout::Nsv1950;
  return first_lines.find('|') != std::string_view::npos ? CatalogueLayout::GcvsJ2000 : CatalogueLayout::Gcvs1950;
}

// Columns count from 1 and both ends are included: 8 to 15 is the eight characters from offset 7.
// A range past the end is cut short, and one that starts there is empty.
std::string_view Columns(std::string_view line, size_t first, size_t last) {
  if (first < 1 || first > line.size() || last < first) return {};
  return line.substr(first - 1, std::min(last, line.size()) - first + 1);
}

bool GcvsLineMatches(std::string_view line, const GcvsName& name) {
  return name.Key.size() == 8 && line.size() >= 15 && line.substr(7, 8) == name.Key;
}

bool NsvLineMatches(std::string_view line, std::string_view key) { return line.starts_with(key); }

bool ReadJ2000Name(std::string_view line, J2000Name& name) {
  const size_t bar = line.find('|');
  if (bar == std::string_view::npos || bar + 10 > line.size()) return false;
  const std::string field = AsciiUpper(std::string(line.substr(bar + 1, 9)));
  // Designation and component in 6 columns, then the constellation.
  const std::string front = field.substr(0, 6);
  // With no blank in the six columns, all of them are the designation and the component stays
  // empty.
  const size_t blank = front.find(' ');
  std::string designation = Trim(front.substr(0, blank));
  // The file's own spelling is saved before the conversions below, so that ALF can be matched as
  // well as ALPHA.
  name.Spelled = designation;
  name.Component = blank == std::string::npos ? std::string() : Trim(front.substr(blank));
  name.Constellation = Trim(field.substr(6, 3));
  for (const GreekSpelling& spelling : kGreekSpellings) {
    if (designation == spelling.j2000) {
      designation = spelling.gcvs1950;
      break;
    }
  }
  // "V0603" is written "V 603" in the 1950 key, "V1500" alike in both.
  if (designation.size() == 5 && designation[0] == 'V' && IsDigit(designation[1])) {
    size_t zeros = 1;
    while (zeros < 4 && designation[zeros] == '0') ++zeros;
    // For V0603 the loop stops at 2, so one zero becomes a blank. The limit of 4 leaves the last
    // digit alone.
    designation.replace(1, zeros - 1, zeros - 1, ' ');
  }
  name.Designation = designation;
  return true;
}

bool J2000LineMatches(std::string_view line, const GcvsName& name) {
  J2000Name field;
  if (!ReadJ2000Name(line, field)) return false;
  if (name.Key.size() != 8 || name.Key.compare(5, 3, field.Constellation) != 0) return false;
  // The typed designation in the 1950 spelling or in the file's own.
  const std::string typed = Trim(std::string_view(name.Key).substr(0, 5));
  if (typed != Trim(field.Designation) && typed != field.Spelled) return false;
  // A name typed without a component matches only an entry that has none, so the stars of a
  // multiple system are not mixed up.
  return name.ComponentMode ? field.Component == name.Component : field.Component.empty();
}

// Splits the line at its bars into at most 15 fields and ignores the rest. Fewer than 14 is a
// failure that leaves the record unchanged. Column 11 of the name field is a notes mark, so the
// name ends at column 10.
bool ReadJ2000Record(std::string_view line, J2000Record& record) {
  std::string fields[15];
  size_t count = 0, start = 0;
  while (count < 15) {
    const size_t bar = line.find('|', start);
    fields[count++] = std::string(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  if (count < 14) return false;
  const std::string& name = fields[1];
  record.Notes = name.size() >= 11 && name[10] == '*';
  record.Name = Trim(name.substr(0, std::min<size_t>(name.size(), 10)));
  record.Position = Trim(fields[2]);
  record.Type = Trim(fields[3]);
  record.Max = Trim(fields[4]);
  record.MinI = Trim(fields[5]);
  record.MinII = Trim(fields[6]);
  record.System = Trim(fields[7]);
  record.Epoch = Trim(fields[8]);
  record.Year = Trim(fields[9]);
  record.Period = Trim(fields[10]);
  record.Spectrum = Trim(fields[12]);
  return true;
}
