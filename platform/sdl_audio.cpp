// Tones as a square wave generated in SDL's audio callback. The program
// thread only sets the frequency (and the bell's remaining samples); the
// callback reads them, so both are atomics.
#include "platform/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <iostream>

#include "platform/backend.h"

namespace platform::sdl {
namespace {

constexpr int kWantedSampleRate = 48000;
constexpr int16_t kAmplitude = 4000;       // about an eighth of full scale
constexpr unsigned kBellFrequencyHz = 800;
constexpr int kBellMilliseconds = 200;
constexpr double kCloseAfterSilenceSeconds = 1.0;

struct {
  bool subsystem_up = false;
  bool unavailable = false;   // no device could be opened: tones are silent
  SDL_AudioDeviceID device = 0;
  int sample_rate = kWantedSampleRate;
  double silent_since = -1;   // when the open device last fell silent, -1 while it sounds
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

// Runs `open` with stderr pointed at /dev/null: the audio libraries report
// every driver and card they fail to find there, several lines each.
template <typename Open>
bool Quietly(Open open) {
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  const int null = ::open("/dev/null", O_WRONLY);
  if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
  if (null >= 0) ::close(null);
  const bool opened = open();
  std::fflush(stderr);
  if (saved >= 0) {
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
  }
  return opened;
}

bool OpenDevice() {
  if (audio.device != 0) return true;
  if (audio.unavailable) return false;
  const bool opened = Quietly([] {
    if (!audio.subsystem_up) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
      audio.subsystem_up = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kWantedSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;  // about 10 ms: short tones keep their length
    wanted.callback = FillSamples;
    SDL_AudioSpec got{};
    audio.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (audio.device == 0) return false;
    audio.sample_rate = got.freq;
    return true;
  });
  if (!opened) {
    audio.unavailable = true;
    if (audio.subsystem_up) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio.subsystem_up = false;
    std::cerr << "meridan: no sound device: tones are silent\n";
    return false;
  }
  audio.phase = 0;
  audio.silent_since = -1;
  SDL_PauseAudioDevice(audio.device, 0);
  return true;
}

void CloseDevice() {
  if (audio.device == 0) return;
  SDL_CloseAudioDevice(audio.device);
  audio.device = 0;
}

}  // namespace

void OpenAudio() { OpenDevice(); }

void CloseAudio() {
  CloseDevice();
  if (audio.subsystem_up) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio.subsystem_up = false;
}

void RestAudioWhenSilent(double now_seconds) {
  if (audio.device == 0) return;
  if (audio.tone_hz.load() != 0 || audio.bell_samples.load() > 0) {
    audio.silent_since = -1;
  } else if (audio.silent_since < 0) {
    audio.silent_since = now_seconds;
  } else if (now_seconds - audio.silent_since >= kCloseAfterSilenceSeconds) {
    CloseDevice();
  }
}

}  // namespace platform::sdl

namespace platform::backend {

void ToneStart(unsigned frequency_hz) {
  sdl::audio.tone_hz.store(frequency_hz);
  if (frequency_hz != 0) sdl::OpenDevice();
}

void ToneStop() { sdl::audio.tone_hz.store(0); }

void Bell() {
  if (!sdl::OpenDevice()) return;
  sdl::audio.bell_samples.store(sdl::audio.sample_rate * sdl::kBellMilliseconds / 1000);
}

}  // namespace platform::backend
