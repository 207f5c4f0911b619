// The window, its renderer and one streaming texture of the PC screen. The
// program draws into the text cells and the frame buffer; a present turns
// them into RGB, uploads them and scales the texture into the window.
#include "platform/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/dropped_file.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/png.h"
#include "platform/sdl_display.h"
#include "platform/sdl_keys.h"
#include "platform/sdl_view.h"
#include "platform/text_screen.h"

namespace platform::sdl {
namespace {

constexpr int kDefaultScale = 2;
// With nothing due, a wait still ends this soon. Quit signals wake the wait
// themselves, so this costs one wake-up a second at most.
constexpr double kLongestWaitSeconds = 1.0;

struct {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  uint32_t palette_argb[16] = {};
  std::vector<uint32_t> argb;        // the picture in the texture's format, 640 x 480
  std::vector<uint8_t> text_pixels;  // the text screen as colour numbers, 640 x 400
  std::vector<uint8_t> shown_text;   // text_pixels as last presented
  // The renderer draws straight into the window's own picture, which keeps
  // what was drawn from one present to the next (SDL's software renderer):
  // a text screen of which only some rows changed is presented by drawing
  // those rows alone.
  bool keeps_picture = false;
  int shown_output_width = 0, shown_output_height = 0;
  double frame_seconds = 1.0 / 60.0;
  double last_present_seconds = -1.0e9;
  double present_cost_seconds = 0;  // what a present takes, a running mean
  bool stale = true;  // the window needs a present whatever the program did
  DisplayMode shown_mode = DisplayMode::Text;
  bool shown_blinking = true;
  bool shown_cursor = false;
  // Set when a key went down that gave a PC key of its own (Alt-X, Ctrl-A,
  // F1 ...): the text input that may follow it for the same key is dropped.
  bool drop_next_text = false;
} view = {};

// The key that went down, in the terms of the PC key table.
KeyPress PressOf(const SDL_Keysym& keysym) {
  KeyPress press;
  press.shift = (keysym.mod & KMOD_SHIFT) != 0;
  press.ctrl = (keysym.mod & KMOD_CTRL) != 0;
  press.alt = (keysym.mod & KMOD_ALT) != 0;
  const bool num_lock = (keysym.mod & KMOD_NUM) != 0;
  const SDL_Keycode sym = keysym.sym;
  if (sym >= SDLK_a && sym <= SDLK_z) {
    press.letter = static_cast<char>(sym);
  } else if (sym > 127 && !(sym & SDLK_SCANCODE_MASK) && keysym.scancode >= SDL_SCANCODE_A &&
             keysym.scancode <= SDL_SCANCODE_Z) {
    // A letter of a non-Latin layout: Ctrl and Alt go by the key's place.
    press.letter = static_cast<char>('a' + (keysym.scancode - SDL_SCANCODE_A));
  }
  // With a letter only the left Alt is Alt: on many layouts the right one
  // is AltGr, which types characters such as @ and must reach text input.
  if (press.letter != 0) press.alt = (keysym.mod & KMOD_LALT) != 0;
  switch (sym) {
    case SDLK_F1: press.key = HostKey::F1; break;
    case SDLK_F2: press.key = HostKey::F2; break;
    case SDLK_F3: press.key = HostKey::F3; break;
    case SDLK_F4: press.key = HostKey::F4; break;
    case SDLK_F5: press.key = HostKey::F5; break;
    case SDLK_F6: press.key = HostKey::F6; break;
    case SDLK_F7: press.key = HostKey::F7; break;
    case SDLK_F8: press.key = HostKey::F8; break;
    case SDLK_F9: press.key = HostKey::F9; break;
    case SDLK_F10: press.key = HostKey::F10; break;
    case SDLK_F11: press.key = HostKey::F11; break;
    case SDLK_F12: press.key = HostKey::F12; break;
    case SDLK_HOME: press.key = HostKey::Home; break;
    case SDLK_UP: press.key = HostKey::Up; break;
    case SDLK_PAGEUP: press.key = HostKey::PageUp; break;
    case SDLK_LEFT: press.key = HostKey::Left; break;
    case SDLK_RIGHT: press.key = HostKey::Right; break;
    case SDLK_END: press.key = HostKey::End; break;
    case SDLK_DOWN: press.key = HostKey::Down; break;
    case SDLK_PAGEDOWN: press.key = HostKey::PageDown; break;
    case SDLK_INSERT: press.key = HostKey::Insert; break;
    case SDLK_DELETE: press.key = HostKey::Delete; break;
    case SDLK_ESCAPE: press.key = HostKey::Escape; break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: press.key = HostKey::Enter; break;
    case SDLK_BACKSPACE: press.key = HostKey::Backspace; break;
    case SDLK_TAB: press.key = HostKey::Tab; break;
    default: break;
  }
  // Without Num Lock the keypad is the PC's cursor block; with it the
  // digits arrive as text.
  if (!num_lock) {
    switch (sym) {
      case SDLK_KP_7: press.key = HostKey::Home; break;
      case SDLK_KP_8: press.key = HostKey::Up; break;
      case SDLK_KP_9: press.key = HostKey::PageUp; break;
      case SDLK_KP_4: press.key = HostKey::Left; break;
      case SDLK_KP_6: press.key = HostKey::Right; break;
      case SDLK_KP_1: press.key = HostKey::End; break;
      case SDLK_KP_2: press.key = HostKey::Down; break;
      case SDLK_KP_3: press.key = HostKey::PageDown; break;
      case SDLK_KP_0: press.key = HostKey::Insert; break;
      case SDLK_KP_PERIOD: press.key = HostKey::Delete; break;
      default: break;
    }
  }
  return press;
}

// Converts picture rows [first, end) to the texture's format and puts them
// into the texture.
void UploadRows(const uint8_t* colours, int first, int end) {
  for (int i = first * kScreenWidth; i < end * kScreenWidth; ++i) view.argb[i] = view.palette_argb[colours[i] & 15];
  const SDL_Rect rows{0, first, kScreenWidth, end - first};
  SDL_UpdateTexture(view.texture, &rows, view.argb.data() + first * kScreenWidth,
                    kScreenWidth * static_cast<int>(sizeof(uint32_t)));
}

void Present(DisplayMode mode, bool blinking_shown, bool cursor_shown) {
  const auto started = std::chrono::steady_clock::now();
  const bool text = mode == DisplayMode::Text;
  const int height = text ? kTextPixelsHigh : kScreenHeight;
  const uint8_t* colours = FrameBuffer();
  if (text) {
    RenderTextFrame(view.text_pixels.data(), blinking_shown, cursor_shown);
    colours = view.text_pixels.data();
  }
  int output_width = 0, output_height = 0;
  SDL_GetRendererOutputSize(view.renderer, &output_width, &output_height);
  const ViewRect fit = FitScreen(output_width, output_height, kScreenWidth, height);
  const int scale = fit.width / kScreenWidth;
  const bool rows_only = text && view.keeps_picture && !view.stale && view.shown_mode == DisplayMode::Text &&
                         scale >= 1 && fit.width == scale * kScreenWidth && fit.height == scale * height &&
                         output_width == view.shown_output_width && output_height == view.shown_output_height;
  bool drawn = !rows_only;
  if (rows_only) {
    // Each band of changed glyph rows is drawn again; the rest stays.
    constexpr int kBand = kGlyphHeight * kTextPixelsWide;
    int first = -1;
    for (int row = 0; row <= kTextRows; ++row) {
      const bool changed =
          row < kTextRows && std::memcmp(colours + row * kBand, view.shown_text.data() + row * kBand, kBand) != 0;
      if (changed && first < 0) first = row;
      if (!changed && first >= 0) {
        const int top = first * kGlyphHeight, bottom = row * kGlyphHeight;
        UploadRows(colours, top, bottom);
        const SDL_Rect source{0, top, kScreenWidth, bottom - top};
        const SDL_Rect target{fit.x, fit.y + top * scale, fit.width, (bottom - top) * scale};
        SDL_RenderCopy(view.renderer, view.texture, &source, &target);
        first = -1;
        drawn = true;
      }
    }
  } else {
    UploadRows(colours, 0, height);
    const SDL_Rect source{0, 0, kScreenWidth, height};
    const SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
    SDL_SetRenderDrawColor(view.renderer, 0, 0, 0, 255);
    SDL_RenderClear(view.renderer);
    SDL_RenderCopy(view.renderer, view.texture, &source, &target);
  }
  if (drawn) SDL_RenderPresent(view.renderer);
  if (text) view.shown_text = view.text_pixels;
  view.shown_output_width = output_width;
  view.shown_output_height = output_height;
  const double cost = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  view.present_cost_seconds += (cost - view.present_cost_seconds) / 4;

  internal::screen_dirty = false;
  view.stale = false;
  view.shown_mode = mode;
  view.shown_blinking = blinking_shown;
  view.shown_cursor = cursor_shown;
}

}  // namespace

bool OpenWindow(std::string& error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The picture is one 640 x 480 texture presented at most once a frame, so
  // SDL's software renderer draws it cheaply and needs no OpenGL stack. On a
  // machine without a GPU (Xvfb, a virtual machine) OpenGL is a software
  // rasteriser whose worker threads wake at every present and double the
  // idle cost. SDL_RENDER_DRIVER in the environment still picks another.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int scale = kDefaultScale;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    while (scale > 1 && (kScreenWidth * scale > usable.w || kScreenHeight * scale > usable.h)) --scale;
  view.window = SDL_CreateWindow("Meridan", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                                 kScreenHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (view.window != nullptr) view.renderer = SDL_CreateRenderer(view.window, -1, 0);
  if (view.renderer != nullptr)
    view.texture = SDL_CreateTexture(view.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     kScreenWidth, kScreenHeight);
  if (view.texture == nullptr) {
    error = SDL_GetError();
    CloseWindow();
    return false;
  }
  SDL_SetWindowMinimumSize(view.window, kScreenWidth, kScreenHeight);
  SDL_DisplayMode display{};
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(view.window)), &display) == 0 &&
      display.refresh_rate > 0)
    view.frame_seconds = 1.0 / display.refresh_rate;
  view.argb.assign(kFramePixels, 0);
  view.text_pixels.assign(kTextPixelsWide * kTextPixelsHigh, 0);
  view.shown_text.assign(kTextPixelsWide * kTextPixelsHigh, 0);
  SDL_RendererInfo info{};
  view.keeps_picture = SDL_GetRendererInfo(view.renderer, &info) == 0 && info.name != nullptr &&
                       std::strcmp(info.name, "software") == 0;
  const Rgb* palette = StandardPalette();
  for (int i = 0; i < 16; ++i)
    view.palette_argb[i] = 0xFF000000u | (uint32_t{palette[i].r} << 16) | (uint32_t{palette[i].g} << 8) | palette[i].b;
  view.stale = true;
  view.last_present_seconds = -1.0e9;
  WatchForDisplayLoss(view.window);
  SDL_StartTextInput();
  return true;
}

void CloseWindow() {
  if (view.texture != nullptr) SDL_DestroyTexture(view.texture);
  if (view.renderer != nullptr) SDL_DestroyRenderer(view.renderer);
  if (view.window != nullptr) SDL_DestroyWindow(view.window);
  view.texture = nullptr;
  view.renderer = nullptr;
  view.window = nullptr;
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_DROPFILE:
      if (event.drop.file != nullptr) {
        DropFile(event.drop.file);
        SDL_free(event.drop.file);
      }
      break;
    case SDL_QUIT:
      internal::RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: internal::RequestQuit(); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: view.stale = true; break;
        default: break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      view.stale = true;
      break;
    case SDL_KEYDOWN: {
      const std::optional<Key> key = PcKeyFor(PressOf(event.key.keysym));
      view.drop_next_text = key.has_value();
      if (key) PushKey(*key);
      break;
    }
    case SDL_TEXTINPUT:
      if (view.drop_next_text) {
        view.drop_next_text = false;
        break;
      }
      for (const char32_t code_point : DecodeUtf8(event.text.text))
        if (const uint8_t code = TypedCharCode(code_point); code != 0) PushKey(Key{code, 0});
      break;
    default:
      break;
  }
}

DisplayWants ServiceDisplay(double now_seconds, bool working) {
  const DisplayMode mode = CurrentDisplayMode();
  DisplayWants wants{now_seconds + kLongestWaitSeconds, false};
  bool blinking_shown = true, cursor_shown = false;
  if (mode == DisplayMode::Text) {
    if (AnyBlinkingCell()) {
      blinking_shown = PhaseOn(now_seconds, kBlinkHalfPeriodSeconds);
      wants.wake_seconds = std::min(wants.wake_seconds, NextPhaseChange(now_seconds, kBlinkHalfPeriodSeconds));
    }
    if (CursorVisible()) {
      cursor_shown = PhaseOn(now_seconds, kCursorHalfPeriodSeconds);
      wants.wake_seconds = std::min(wants.wake_seconds, NextPhaseChange(now_seconds, kCursorHalfPeriodSeconds));
    }
  }
  const bool changed = internal::screen_dirty || view.stale || mode != view.shown_mode ||
                       blinking_shown != view.shown_blinking || cursor_shown != view.shown_cursor;
  if (!changed || view.renderer == nullptr) return wants;
  constexpr double kWorkShare = 10;  // while working, a present at most every tenth of the time
  const double interval =
      working ? std::max(view.frame_seconds, kWorkShare * view.present_cost_seconds) : view.frame_seconds;
  if (now_seconds - view.last_present_seconds >= interval) {
    Present(mode, blinking_shown, cursor_shown);
    view.last_present_seconds = now_seconds;
  } else {
    wants.present_pending = true;
    wants.wake_seconds = std::min(wants.wake_seconds, view.last_present_seconds + interval);
  }
  return wants;
}

}  // namespace platform::sdl
