// What the two AAVSO line parsers share: the selection a line is tested
// against, the comparison of star names and bands, splitting a line into
// fields, and reading a magnitude field.
//
// The parsers are pure: a line and the parser's own record in, a verdict and
// the observation's fields out. They know nothing of files, the screen or the
// store.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "observations/observation_fields.h"

// The star, band and interval a reading looks for, in the forms the parsers
// compare with (MakeAavsoSelection).
struct AavsoSelection {
  std::string star;  // upper case, runs of blanks as one blank, no blank at either end
  std::string band;  // BandKey form; empty reads every band
  long double jd_start = 0;
  long double jd_end = 0;
};

AavsoSelection MakeAavsoSelection(std::string_view star, std::string_view band,
                                  long double jd_start, long double jd_end);

// What a line is to the reading.
enum class AavsoVerdict : uint8_t {
  Observation,       // of the selection: the parser has filled its fields
  NotSelected,       // blank, comment, header, another star or band, outside the interval
  Unreadable,        // of the selection, but its time or magnitude is not whole or not a number
  FailedValidation,  // of the selection, flagged "T" (failed validation) by the database
};

// Why a line of data was NotSelected, for the report of a reading that
// found nothing.
enum class AavsoMiss : uint8_t {
  None,         // not a line of data (blank, comment, parameter, header), or selected
  OtherStar,    // another star's
  OtherBand,    // the star's, in another band
  Outside,      // the star's, outside the interval
};

// Star names compare without regard to case, blanks at either end and runs
// of blanks inside: "SS  Cyg " is the star of the key "SS CYG".
bool SameStar(std::string_view field, std::string_view star_key);
// A star name's key: upper case, runs of blanks as one blank, none at the
// ends.
std::string StarKey(std::string_view text);

// A band in its compared form: upper case without blanks, and every way of
// writing the visual band ("vis", "Vis.", "Visual") as "VIS".
std::string BandKey(std::string_view band);
bool SameBand(std::string_view field, std::string_view band_key);

// The text without blanks or tabs at either end.
std::string_view TrimField(std::string_view text);

// A line's fields. The first kMaxFields are kept as spans; a field beyond
// them is found again on the line when it is asked for, so a column is
// found wherever it stands. The spans are left unset beyond `count` (a
// line's split writes only those).
constexpr size_t kMaxFields = 48;
struct AavsoFields {
  struct Span {
    const char* data;
    size_t size;
  };
  Span span[kMaxFields];
  size_t count = 0;  // fields on the line, kept or not
  std::string_view line;  // as split, for the fields beyond the kept ones
  char delimiter = ',';
  bool quoting = false;
  // The last field found beyond the kept ones, so that asking for the
  // fields in order walks the line once.
  mutable size_t found_index = 0;
  mutable Span found = {};
  std::string_view at(size_t index) const {
    if (index >= count) return {};
    if (index < kMaxFields) return std::string_view(span[index].data, span[index].size);
    return BeyondKept(index);
  }
  std::string_view BeyondKept(size_t index) const;  // walks the line from a known field
};

// The delimiter that stands for runs of blanks and tabs: fields are the
// runs of other characters (blanks at either end of the line separate
// nothing).
constexpr char kBlankRuns = ' ';

// Splits at every `delimiter` (kBlankRuns: at runs of blanks and tabs).
// With `quoting`, a field that begins with a double quote runs to its
// closing quote (a doubled quote or a backslash before a quote stands for
// the quote itself) and may hold delimiters; its view keeps the quotes
// (Unquote reads it). A quote anywhere else is an ordinary character, and so
// is an opening quote that is never closed.
void SplitFields(std::string_view line, char delimiter, bool quoting, AavsoFields& fields);

// A field's text: a quoted field without its quotes and with its escapes
// read, copied into `buffer` (cut to its size); any other field as it is.
std::string_view Unquote(std::string_view field, char* buffer, size_t buffer_size);

// A field's value: without blanks at its ends and, when it is quoted,
// without its quotes (copied into `buffer`, cut to its size), so that
// "\"2454000.5\"" reads as the number it holds.
std::string_view FieldValue(std::string_view field, char* buffer, size_t buffer_size);

// A magnitude field (quoted or not) in the store's encoding: a number as it is; "<" before
// it a fainter-than estimate stored as the negated limit. No magnitude (99)
// when it is not a number, for a limit of 5 or brighter (which the encoding
// cannot tell from a bright ordinary estimate), for an ordinary value below
// -5 (which would read as a limit) and for values of 99 or more.
long double AavsoMagnitude(std::string_view field);
