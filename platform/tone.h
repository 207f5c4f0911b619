// PC speaker tones and the console bell.
#pragma once

namespace platform {

void ToneStart(unsigned frequency_hz);
void ToneStop();
void Bell();

}  // namespace platform
