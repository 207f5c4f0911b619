// The misses of the last reading and the line that tells them.
#include "observations/misses.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "core/number_text.h"
#include "observations/aavso_fields.h"
#include "observations/scanner.h"
#include "observations/store.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "shell/program_state.h"

namespace {

// Other stars' names counted, and shown at most.
constexpr size_t kCountedNames = 100000;
constexpr size_t kShownNames = 3;

// A set of names looked up by string_view, without making a string.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

static struct {
  int64_t other_band = 0, outside = 0;     // lines of the star
  std::string last_name;                   // of the last other star's line
  NameSet written;                         // every other star's name as written
  std::vector<std::string> first_names;    // the first kShownNames other stars
  std::unordered_set<std::string> names;   // every other star, case and blanks aside
} state = {};

}  // namespace

void ForgetMisses() {
  state.other_band = state.outside = 0;
  state.last_name.clear();
  state.written.clear();
  state.first_names.clear();
  state.names.clear();
}

void CountOtherStar(std::string_view name) {
  if (name == state.last_name) return;  // most files keep a star's lines together
  state.last_name.assign(name);
  if (state.names.size() >= kCountedNames || state.written.find(name) != state.written.end()) return;
  state.written.emplace(name);
  const std::string key = StarKey(name);  // case and blanks aside
  if (key.empty() || !state.names.insert(key).second) return;
  if (state.first_names.size() < kShownNames) state.first_names.push_back(key);
}

void CountOtherBand() { ++state.other_band; }
void CountOutside() { ++state.outside; }

void CountMissedLine(std::string_view name, std::string_view star) {
  if (ObsList.MatchCount > 0) return;
  if (name == star) {
    CountOutside();
  } else if (!name.empty()) {
    CountOtherStar(name);
  }
}

namespace {

void ReportWhyNothing(std::string_view format) {
  constexpr size_t kRoom = platform::kTextColumns - 3;
  std::string why;
  const int64_t of_star = state.other_band + state.outside;
  if (of_star > 0) {
    why = IntText(of_star) + (of_star == 1 ? " line" : " lines") + " of this star";
    if (state.outside == 0) {
      why += of_star == 1 ? ", in another band" : ", all in other bands";
    } else if (state.other_band == 0) {
      why += of_star == 1 ? ", outside the interval" : ", all outside the interval";
    } else {
      why += ": " + IntText(state.other_band) + " in other bands, " + IntText(state.outside) +
             " outside the interval";
    }
  } else if (!state.names.empty()) {
    const size_t count = state.names.size();
    if (count >= kCountedNames) {
      why = "no line for this star; the file holds many others";
    } else {
      why = "no line for this star; the file holds " + IntText(static_cast<int64_t>(count)) +
            (count == 1 ? " other: " : " others: ");
      // Whole names, as many as fit, and "..." for the rest.
      size_t shown = 0;
      for (const std::string& name : state.first_names) {
        const std::string next = (shown > 0 ? ", " : "") + name;
        if (why.size() + next.size() + 5 > kRoom) break;
        why += next;
        ++shown;
      }
      if (count > shown) why += shown > 0 ? ", ..." : "...";
    }
  } else {
    why = "no line could be read as " + std::string(format);
  }
  if (why.size() > kRoom) why = why.substr(0, kRoom - 3) + "...";
  platform::GotoXY(3, 13);
  platform::TextColor(Colour::LightRed);
  platform::Write(why);
  platform::WriteLn();
}

}  // namespace

void ReportWhyNothingMatched(std::string_view format) {
  if (Flags.ReadSucceeded && !LastScanFoundFileChanged() && ObsList.MatchCount == 0 && ObsList.ScanCount > 0)
    ReportWhyNothing(format);
}
