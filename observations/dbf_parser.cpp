// The DBF header check and record parser.
#include "observations/dbf_parser.h"

#include <cstdint>

#include "core/number_text.h"

namespace {

constexpr uint8_t kDbaseVersion = 3;
constexpr DbfLayout kLayouts[] = {
    {321, 69, 69},
    {289, 49, 47},
    {225, 47, 0},
};
constexpr int kRecordLengths[] = {69, 49, 47};

int LittleEndian16(std::string_view bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
}

// Positions first..last (1-based) of a record.
std::string_view Field(std::string_view record, size_t first, size_t last) {
  return record.substr(first - 1, last - first + 1);
}

// The magnitude field: 99 when it is not a number or 99 or more in absolute
// value; a negative value is a fainter-than estimate, except that a limit of
// 5 or brighter cannot be told from a bright estimate and is stored as 99.
long double DbfMagnitude(std::string_view field) {
  long double value = 0;
  if (!ParseReal(field, value)) return NoMagnitude;
  if (value >= 99 || value <= -99) return NoMagnitude;
  if (value < 0 && value >= kFainterThanBelow) return NoMagnitude;
  return value;
}

}  // namespace

DbfHeaderCheck CheckDbfHeader(std::string_view first_bytes) {
  if (first_bytes.empty() || static_cast<uint8_t>(first_bytes[0]) != kDbaseVersion)
    return {nullptr, "not a DBF file!"};
  const int header_bytes = first_bytes.size() >= 10 ? LittleEndian16(first_bytes, 8) : -1;
  const DbfLayout* layout = nullptr;
  for (const DbfLayout& candidate : kLayouts)
    if (candidate.header_bytes == header_bytes) layout = &candidate;
  if (layout == nullptr) return {nullptr, "Unknown DBF header"};
  const int record_bytes = first_bytes.size() >= 12 ? LittleEndian16(first_bytes, 10) : -1;
  for (const int length : kRecordLengths)
    if (length == record_bytes) return {layout, nullptr};
  return {nullptr, "Unknown DBF structure"};
}

std::string DbfSearchName(const std::string& typed) {
  std::string name = typed;
  if (name.rfind("NOVA", 0) == 0) {
    name.erase(1, 1);  // NOVA CYG 1975 -> NVA CYG 1975
    name.erase(2, 1);  //               -> NV CYG 1975
  }
  return name;
}

std::string_view DbfStarName(std::string_view record) { return TrimTrailingBlanks(Field(record, 15, 26)); }

bool ParseDbfRecord(std::string_view record, const DbfLayout& layout,
                    const ObservationQuery& query, ObservationFields& fields) {
  if (record.size() < layout.record_bytes) return false;
  if (DbfStarName(record) != query.StarName) return false;
  long double jd = 0;
  if (!ParseReal(Field(record, 28, 39), jd)) jd = 0;
  if (!query.Contains(jd)) return false;
  fields.ObsJD = jd;
  fields.SetObserver(Field(record, 1, 5));
  fields.Mark = layout.mark_position > 0 ? record[static_cast<size_t>(layout.mark_position) - 1] : ' ';
  fields.Magnitude = DbfMagnitude(Field(record, 40, 45));
  return true;
}

std::string DbfStopText(std::string_view record) {
  return "stopping DBF file search at JD " + std::string(Columns(record, 28, 39));
}
