// A minimal PDF 1.4 file: catalogue, page tree, one page, its drawing and
// the picture as a Flate-compressed RGB image, with the cross-reference
// table of the objects' byte offsets.
#include "output/page_pdf.h"

#include <zlib.h>

#include <algorithm>
#include <string>

#include "core/number_text.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr double kMarginPt = 36.0;

std::string Number(double value) { return RealText(value, 0, 2); }

// compressBound gives the worst-case size, so the buffer cannot be too small; compress2 then sets
// size to the bytes really used. Empty when zlib fails.
std::vector<uint8_t> Deflated(const std::vector<uint8_t>& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) return {};
  out.resize(size);
  return out;
}

// An object's number is its place in offsets, so the order of calls fixes the numbers that
// references such as "5 0 R" rely on.
struct Writer {
  std::string bytes;
  std::vector<size_t> offsets;  // of objects 1, 2, ...
  void Add(const std::string& text) { bytes += text; }
  void Object(const std::string& body) {
    offsets.push_back(bytes.size());
    Add(std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n");
  }
  // The dictionary comes in still open: /Length and the closing >> are added here. The line break
  // before endstream is not counted in /Length.
  void StreamObject(const std::string& dictionary, const std::vector<uint8_t>& data) {
    offsets.push_back(bytes.size());
    Add(std::to_string(offsets.size()) + " 0 obj\n" + dictionary + " /Length " + std::to_string(data.size()) +
        " >>\nstream\n");
    bytes.append(data.begin(), data.end());
    Add("\nendstream\nendobj\n");
  }
};

}  // namespace

std::vector<uint8_t> PagePdf(const uint8_t* pixels, const std::array<uint8_t, 48>& palette, double sheet_width_pt,
                             double sheet_height_pt) {
  std::vector<uint8_t> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
  // The mask keeps the index inside the 48 palette bytes: colour 15 reads bytes 45 to 47.
  for (size_t i = 0; i < static_cast<size_t>(kWidth) * kHeight; ++i)
    for (int c = 0; c < 3; ++c) rgb[3 * i + c] = palette[3 * (pixels[i] & 15) + c];

  // At least one point of room, so the scale stays positive on a sheet smaller than its margins.
  const double room_w = std::max(sheet_width_pt - 2 * kMarginPt, 1.0);
  const double room_h = std::max(sheet_height_pt - 2 * kMarginPt, 1.0);
  // The tighter direction decides: a 612 x 792 sheet leaves 540 x 720, the scale is 0.84375, and
  // the picture is 540 x 405 at (36, 193.5).
  const double scale = std::min(room_w / kWidth, room_h / kHeight);
  const double w = kWidth * scale, h = kHeight * scale;
  const double x = (sheet_width_pt - w) / 2, y = (sheet_height_pt - h) / 2;
  // PDF draws an image into a unit square, so the matrix stretches it to w x h and moves its lower
  // left corner to (x, y).
  const std::string drawing = "q " + Number(w) + " 0 0 " + Number(h) + " " + Number(x) + " " + Number(y) + " cm /Page Do Q\n";

  Writer pdf;
  // The comment's four bytes above 127 mark the file as binary.
  pdf.Add("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  pdf.Object("<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(sheet_width_pt) + " " + Number(sheet_height_pt) +
             "] /Resources << /XObject << /Page 5 0 R >> >> /Contents 4 0 R >>");
  pdf.StreamObject("<<", std::vector<uint8_t>(drawing.begin(), drawing.end()));
  pdf.StreamObject("<< /Type /XObject /Subtype /Image /Width 640 /Height 480 /ColorSpace /DeviceRGB "
                   "/BitsPerComponent 8 /Filter /FlateDecode",
                   Deflated(rgb));
  const size_t xref = pdf.bytes.size();
  pdf.Add("xref\n0 " + std::to_string(pdf.offsets.size() + 1) + "\n0000000000 65535 f \n");
  // Each entry must be exactly 20 bytes; object 1, after the 15 header bytes, gets 0000000015.
  for (const size_t offset : pdf.offsets) {
    const std::string digits = IntText(static_cast<int64_t>(offset));
    pdf.Add(std::string(10 - std::min<size_t>(digits.size(), 10), '0') + digits + " 00000 n \n");
  }
  pdf.Add("trailer\n<< /Size " + std::to_string(pdf.offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n");
  return std::vector<uint8_t>(pdf.bytes.begin(), pdf.bytes.end());
}
