// The two printer streams, sent byte by byte to the port. Pixels are read
// straight from the picture; nothing on the screen changes.
#include "output/printer_dump.h"

#include <cstdint>
#include <string_view>

#include "platform/graphics.h"
#include "platform/printer.h"
#include "plots/plot_frame.h"
#include "shell/console.h"

namespace {

constexpr int kWidth = platform::kScreenWidth, kHeight = platform::kScreenHeight;

static struct {
  int port = 1;
} state = {};

void Send(uint8_t byte) { platform::PrinterSendByte(state.port, byte); }  // a failed byte is not retried
void Send(std::string_view bytes) {
  for (char byte : bytes) Send(static_cast<uint8_t>(byte));
}

// Two beeps through the console and a note on the page naming the error.
void Refused() {
  platform::Write("\a\a\r\n");
  ShowNote("Cannot print: " + platform::PrinterFailure());
}

bool PortReady(int port) {
  state.port = port;
  if (platform::PrinterReady(port)) return true;
  Refused();
  return false;
}

// The job goes out whole or is reported as a port that is not ready.
void EndJob() {
  if (!platform::PrinterFlush()) Refused();
}

// A waiting key is taken; true when it is Esc.
bool EscPressed() { return KeyPressed() && ReadFullKey().ch == kEsc; }

bool Printed(int x, int y) { return y < kHeight && platform::FrameBuffer()[y * kWidth + x] != 0; }

}  // namespace

void DotMatrixDump(int port) {
  if (!PortReady(port)) return;
  Send("\x1B\x33\x18");  // line spacing 24/216 inch: the bands touch
  bool stopped = false;
  for (int x0 = 0; x0 < kWidth && !stopped; x0 += 8) {
    Send("\x1B\x2A\x01\xC0\x03");  // double density, 960 columns
    for (int y = kHeight - 1; y >= 0; --y) {
      uint8_t pins = 0;
      for (int k = 0; k < 8; ++k)
        if (Printed(x0 + k, y)) pins |= static_cast<uint8_t>(0x80 >> k);
      Send(pins);
      Send(pins);
    }
    Send(0x0A);
    if (EscPressed()) {
      Send(0x0C);
      stopped = true;
    }
  }
  if (!stopped) Send("\x0D\x0C");
  Send("\x1B\x32");  // line spacing back to 1/6 inch
  EndJob();
}

void LaserDump(int port) {
  if (!PortReady(port)) return;
  Send("\x1B" "E" "\x1B&l26A" "\x1B&l0E" "\x1B&a0l0M" "\x1B*t150R");
  constexpr int kGroups = 61;  // of eight rows: 488, the last eight blank
  uint8_t row[2 * kGroups];
  for (int x = 0; x < kWidth; ++x) {
    for (int g = kGroups - 1; g >= 0; --g) {
      uint16_t dots = 0;
      for (int k = 0; k < 8; ++k)
        if (Printed(x, 8 * g + k)) dots |= static_cast<uint16_t>(3u << (2 * k));
      row[2 * (kGroups - 1 - g)] = static_cast<uint8_t>(dots >> 8);
      row[2 * (kGroups - 1 - g) + 1] = static_cast<uint8_t>(dots);
      if (EscPressed()) {
        Send(0x0C);
        EndJob();
        return;
      }
    }
    Send("\x1B*r0A" "\x1B*b122W");
    for (uint8_t byte : row) Send(byte);
    Send("\x1B*rB" "\x1B*p+2Y");
  }
  Send(0x0C);  // form feed: the sheet comes out
  EndJob();
}
