// The DBF reader: dBASE III tables of the observing section's data-entry
// program in three fixed layouts, recognised by the header length. The
// field descriptors are not read; every record is taken at fixed positions.
//
//   header 321: records of 69 bytes, the estimate mark at position 69
//   header 289: records of 49 bytes, the mark at position 47
//   header 225: records of 47 bytes, no mark
// Positions 1-5 observer (with the deletion flag), 15-26 star name, 28-39 JD,
// 40-45 magnitude are common to all three.
#include "observations/dbf_reader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "observations/reader_common.h"
#include "observations/star_query.h"
#include "observations/store.h"
#include "platform/binary_file.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "shell/program_state.h"

namespace {

constexpr uint8_t kDbaseVersion = 3;
constexpr uint8_t kEndOfTable = 0x1A;
constexpr size_t kBlockBytes = 256 * 1024;
constexpr std::string_view kCountsLabel = " of file scanned : ";

struct DbfLayout {
  int header_bytes;
  size_t record_bytes;  // stride of the records read with this layout
  int mark_position;    // 1-based; 0 when the layout has no mark
};
constexpr DbfLayout kLayouts[] = {{321, 69, 69}, {289, 49, 47}, {225, 47, 0}};
constexpr int kRecordLengths[] = {69, 49, 47};

const DbfLayout* LayoutFor(int header_bytes) {
  for (const DbfLayout& layout : kLayouts)
    if (layout.header_bytes == header_bytes) return &layout;
  return nullptr;
}

bool IsKnownRecordLength(int record_bytes) {
  for (const int length : kRecordLengths)
    if (length == record_bytes) return true;
  return false;
}

// Puts back the star name as typed when the reader leaves, whichever way:
// the section's tables call a nova NV where the user types NOVA.
struct NovaName {
  std::string typed;
  NovaName() : typed(StarQuery.StarName) {
    if (typed.rfind("NOVA", 0) == 0) {
      std::string& name = StarQuery.StarName;
      name.erase(1, 1);  // NOVA CYG 1975 -> NVA CYG 1975
      name.erase(2, 1);  //               -> NV CYG 1975
    }
  }
  ~NovaName() { StarQuery.StarName = typed; }
  NovaName(const NovaName&) = delete;
  NovaName& operator=(const NovaName&) = delete;
};

// A format refusal: the message at the cursor, ReadSucceeded cleared.
void Refuse(std::string_view message) {
  Flags.ReadSucceeded = false;
  platform::Write(message);
  platform::WriteLn();
}

std::string_view Field(const uint8_t* record, size_t first, size_t last) {
  return {reinterpret_cast<const char*>(record) + first - 1, last - first + 1};
}

// The magnitude field: 99 when it is not a number or 99 or more in absolute
// value; a negative value is a fainter-than estimate, except that a limit of
// 5 or brighter cannot be told from a bright estimate and is stored as 99.
long double DbfMagnitude(std::string_view field) {
  long double value = 0;
  if (!ParseReal(field, value)) return NoMagnitude;
  if (value >= 99 || value <= -99) return NoMagnitude;
  if (value < 0 && value >= -5) return NoMagnitude;
  return value;
}

// Reads the records after the header into the store. 0, or the error code
// of a failed read.
int ReadRecords(platform::BinaryFile& file, const DbfLayout& layout, int64_t file_bytes) {
  const std::string_view star = StarQuery.StarName;
  std::vector<uint8_t> block(kBlockBytes);
  size_t held = 0;  // bytes in block, from its start
  int64_t position = layout.header_bytes;
  for (;;) {
    const int64_t got = platform::ReadBlock(file, block.data() + held, block.size() - held);
    if (got < 0) return file.error;
    held += static_cast<size_t>(got);
    size_t at = 0;
    for (; held - at >= layout.record_bytes; at += layout.record_bytes) {
      const uint8_t* record = block.data() + at;
      if (record[0] == kEndOfTable) return 0;
      position += static_cast<int64_t>(layout.record_bytes);
      if (TrimTrailingBlanks(Field(record, 15, 26)) == star) {
        long double jd = 0;
        if (!ParseReal(Field(record, 28, 39), jd)) jd = 0;
        if (StarQuery.JDStart <= jd && jd <= StarQuery.JDEnd) {
          const char mark =
              layout.mark_position > 0 ? static_cast<char>(record[layout.mark_position - 1]) : ' ';
          Spare().ObsJD = jd;
          AcceptObservation(Field(record, 1, 5), mark, DbfMagnitude(Field(record, 40, 45)));
        }
      }
      if (++ObsList.ScanCount % 10 == 0)
        ShowReadProgress(position, file_bytes, kCountsLabel, Colour::Black);
      if (StoreMemoryShort()) {
        ReportMemoryShort("stopping DBF file search at JD " + std::string(Field(record, 28, 39)));
        return 0;
      }
    }
    // A table ends at its end mark or the end of the file; an incomplete
    // last record is not read.
    if (got == 0 || (held - at > 0 && block[at] == kEndOfTable)) return 0;
    held -= at;
    std::memmove(block.data(), block.data() + at, held);
  }
}

}  // namespace

void ReadDbfFile() {
  const NovaName nova;
  platform::BinaryFile file;
  if (!platform::OpenBinaryFile(file, StarQuery.CurrentDataFile, platform::FileMode::Read)) {
    ReportUnreadableFile(StarQuery.CurrentDataFile, file.error, true);
    return;
  }
  const int64_t file_bytes = platform::BinaryFileSize(file);

  uint8_t header[12] = {};
  const int64_t header_got = platform::ReadBlock(file, header, sizeof header);
  if (header_got < 0) {
    ReportUnreadableFile(StarQuery.CurrentDataFile, file.error, false);
    return;
  }
  if (header_got < 1 || header[0] != kDbaseVersion) return Refuse("not a DBF file!");
  const int header_bytes = header_got >= 10 ? header[8] | header[9] << 8 : -1;
  const DbfLayout* layout = LayoutFor(header_bytes);
  if (layout == nullptr) return Refuse("Unknown DBF header");
  const int record_bytes = header_got >= 12 ? header[10] | header[11] << 8 : -1;
  if (!IsKnownRecordLength(record_bytes)) return Refuse("Unknown DBF structure");

  if (!platform::SeekBinaryFile(file, layout->header_bytes)) {
    ReportUnreadableFile(StarQuery.CurrentDataFile, file.error, false);
    return;
  }
  BeginList();
  StartReadProgress();
  if (const int error = ReadRecords(file, *layout, file_bytes); error != 0) {
    ReportUnreadableFile(StarQuery.CurrentDataFile, error, false);
    return;
  }
  CloseList();
  const int64_t records_read_bytes =
      static_cast<int64_t>(ObsList.ScanCount) * static_cast<int64_t>(layout->record_bytes);
  ShowReadProgress(std::min(file_bytes, layout->header_bytes + records_read_bytes), file_bytes,
                   kCountsLabel, Colour::Black, true);
}
