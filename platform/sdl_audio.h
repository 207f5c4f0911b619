// The PC speaker through SDL audio: a square wave at the tone's frequency.
// A machine without an audio device simply stays silent.
#pragma once

namespace platform::sdl {

void OpenAudio();   // after SDL_Init; failure leaves the program silent
void CloseAudio();
// Pauses the device while nothing sounds, so an idle program costs no audio
// work. Called at every wait point.
void RestAudioWhenSilent();

}  // namespace platform::sdl
