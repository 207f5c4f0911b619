// The dBASE III tables of the observing section's data-entry program, in
// three fixed layouts recognised by the header length. The field
// descriptors are not read; every record is taken at fixed positions.
//
//   header 321: records of 69 bytes, the estimate mark at position 69
//   header 289: records of 49 bytes, the mark at position 47
//   header 225: records of 47 bytes, no mark
// Positions 1-5 observer (with the deletion flag), 15-26 star name, 28-39 JD,
// 40-45 magnitude are common to all three.
#pragma once
#include <string>
#include <string_view>

#include "observations/observation_fields.h"

struct DbfLayout {
  int header_bytes;
  size_t record_bytes;  // stride of the records read with this layout
  int mark_position;    // 1-based; 0 when the layout has no mark
};

// The first bytes of the file a header check needs.
constexpr size_t kDbfHeaderCheckBytes = 12;

// The layout of a table from its first bytes (fewer when the file is
// shorter), or the refusal: "not a DBF file!", "Unknown DBF header" or
// "Unknown DBF structure".
struct DbfHeaderCheck {
  const DbfLayout* layout = nullptr;
  const char* refusal = nullptr;
};
DbfHeaderCheck CheckDbfHeader(std::string_view first_bytes);

// The section's tables call a nova NV where the user types NOVA: the name
// to search for (NOVA CYG 1975 is searched as NV CYG 1975).
std::string DbfSearchName(const std::string& typed);

// The star the record names (positions 15-26, trailing blanks left out).
std::string_view DbfStarName(std::string_view record);

// True, with the observation's fields, when the record is one of the
// query's star inside its interval; the name is compared as stored.
bool ParseDbfRecord(std::string_view record, const DbfLayout& layout,
                    const ObservationQuery& query, ObservationFields& fields);

// Where a reading stopped for want of memory after `record`: its JD field
// as stored.
std::string DbfStopText(std::string_view record);
