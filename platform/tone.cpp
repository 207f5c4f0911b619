// Tones and the bell go straight to the back end.
#include "platform/tone.h"

#include "platform/backend.h"

namespace platform {

void ToneStart(unsigned frequency_hz) { backend::ToneStart(frequency_hz); }
void ToneStop() { backend::ToneStop(); }
void Bell() { backend::Bell(); }

}  // namespace platform
