#include "audio/mixer/mp3_check.h"

#include <cstdint>
#include <cstring>

namespace eng {

namespace {

struct Frame {
  std::size_t length = 0;
  std::size_t sideInfo = 0;  // bytes of side information after the header
};

// The layer III frame whose header starts at p, or length 0.
Frame frameAt(const unsigned char* p, std::size_t left) {
  static const int kRatesV1[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static const int kRatesV2[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static const int kSampleRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
  Frame f;
  if (left < 4 || p[0] != 0xff || (p[1] & 0xe0) != 0xe0) return f;
  const int version = (p[1] >> 3) & 3;  // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
  const int layer = (p[1] >> 1) & 3;    // 1: layer III
  const int rateIndex = p[2] >> 4;
  const int sampleIndex = (p[2] >> 2) & 3;
  if (version == 1 || layer != 1 || rateIndex == 0 || rateIndex == 15 || sampleIndex == 3) return f;
  const bool v1 = version == 3;
  const int bitrate = (v1 ? kRatesV1 : kRatesV2)[rateIndex] * 1000;
  const int sampleRate = kSampleRates[v1 ? 0 : version == 2 ? 1 : 2][sampleIndex];
  const bool mono = (p[3] >> 6) == 3;
  f.length = static_cast<std::size_t>((v1 ? 144 : 72) * bitrate / sampleRate + ((p[2] >> 1) & 1));
  f.sideInfo = v1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
  return f;
}

uint32_t bigEndian32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}

}  // namespace

std::string mp3Damage(const unsigned char* data, std::size_t size) {
  std::size_t at = 0;
  if (size >= 10 && std::memcmp(data, "ID3", 3) == 0) {
    at = 10 + (static_cast<std::size_t>(data[6] & 0x7f) << 21 | static_cast<std::size_t>(data[7] & 0x7f) << 14 |
               static_cast<std::size_t>(data[8] & 0x7f) << 7 | (data[9] & 0x7f));
    if (data[5] & 0x10) at += 10;  // a footer
    if (at > size) return "the file is cut short";
  }
  const std::size_t start = at;
  Frame first = frameAt(data + at, size - at);
  if (first.length == 0) return "";  // not layer III as far as we can tell
  // A Xing or Info header in the first frame counts the stream's bytes.
  const std::size_t tag = at + 4 + first.sideInfo;
  if (tag + 16 <= size && (std::memcmp(data + tag, "Xing", 4) == 0 || std::memcmp(data + tag, "Info", 4) == 0) &&
      (bigEndian32(data + tag + 4) & 2) && bigEndian32(data + tag + 12) > size - start) {
    return "the file is cut short";
  }
  for (Frame f = first; f.length; f = frameAt(data + at, size - at)) {
    if (f.length > size - at) return "the file is cut short";  // the last frame ends past the file
    at += f.length;
  }
  return "";
}

}  // namespace eng
