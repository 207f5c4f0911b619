// Tones as a square wave generated in SDL's audio callback. The program
// thread only sets the frequency (and the bell's remaining samples); the
// callback reads them, so both are atomics.
#include "platform/sdl_audio.h"

#include <SDL.h>

#include <atomic>

#include "platform/backend.h"

namespace platform::sdl {
namespace {

constexpr int kWantedSampleRate = 48000;
constexpr int16_t kAmplitude = 4000;       // about an eighth of full scale
constexpr unsigned kBellFrequencyHz = 800;
constexpr int kBellMilliseconds = 200;

struct {
  SDL_AudioDeviceID device = 0;
  int sample_rate = kWantedSampleRate;
  bool paused = true;
  std::atomic<unsigned> tone_hz{0};
  std::atomic<int> bell_samples{0};
  unsigned phase = 0;  // callback only: position in the wave, in units of hz per sample
} audio = {};

// Fills the buffer with the square wave: the phase advances by the frequency
// each sample and wraps at the sample rate, so the first half of every
// period is high and the second low, with the exact average frequency.
void FillSamples(void*, Uint8* stream, int length_bytes) {
  auto* samples = reinterpret_cast<int16_t*>(stream);
  const int count = length_bytes / static_cast<int>(sizeof(int16_t));
  const unsigned rate = static_cast<unsigned>(audio.sample_rate);
  const unsigned hz = audio.tone_hz.load();
  int bell = audio.bell_samples.exchange(0);  // handed back below, so a new bell adds to it
  for (int i = 0; i < count; ++i) {
    unsigned now_hz = hz;
    if (now_hz == 0 && bell > 0) {
      now_hz = kBellFrequencyHz;
      --bell;
    }
    if (now_hz == 0 || now_hz >= rate / 2) {
      samples[i] = 0;
      audio.phase = 0;
      continue;
    }
    audio.phase += now_hz;
    if (audio.phase >= rate) audio.phase -= rate;
    samples[i] = audio.phase < rate / 2 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
  }
  if (bell > 0) audio.bell_samples.fetch_add(bell);
}

void Resume() {
  if (audio.device == 0 || !audio.paused) return;
  SDL_PauseAudioDevice(audio.device, 0);
  audio.paused = false;
}

}  // namespace

void OpenAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;  // about 10 ms: short tones keep their length
  wanted.callback = FillSamples;
  SDL_AudioSpec got{};
  audio.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (audio.device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  audio.sample_rate = got.freq;
  audio.paused = true;
}

void CloseAudio() {
  if (audio.device == 0) return;
  SDL_CloseAudioDevice(audio.device);
  audio.device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void RestAudioWhenSilent() {
  if (audio.device == 0 || audio.paused) return;
  if (audio.tone_hz.load() != 0 || audio.bell_samples.load() > 0) return;
  SDL_PauseAudioDevice(audio.device, 1);
  audio.paused = true;
}

}  // namespace platform::sdl

namespace platform::backend {

void ToneStart(unsigned frequency_hz) {
  sdl::audio.tone_hz.store(frequency_hz);
  if (frequency_hz != 0) sdl::Resume();
}

void ToneStop() { sdl::audio.tone_hz.store(0); }

void Bell() {
  sdl::audio.bell_samples.store(sdl::audio.sample_rate * sdl::kBellMilliseconds / 1000);
  sdl::Resume();
}

}  // namespace platform::backend
