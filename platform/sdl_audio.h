// The PC speaker through SDL audio: a square wave at the tone's frequency.
// A machine without an audio device simply stays silent.
#pragma once

namespace platform::sdl {

// After SDL_Init: opens the sound device to learn whether there is one. The
// audio libraries' own complaints are kept off stderr; without a device one
// line says that tones are silent.
void OpenAudio();
void CloseAudio();
// Called at every wait point. An open device keeps a thread busy feeding it
// even while it plays nothing, so the device is closed once nothing has
// sounded for a second; the next tone opens it again.
void RestAudioWhenSilent(double now_seconds);

}  // namespace platform::sdl
