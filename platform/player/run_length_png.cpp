// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/player/run_length_png.h"

#include <zlib.h>

#include <array>
#include <cstring>

namespace lokatrix {

namespace {

// A deflate code as it goes into the stream: its bits, first bit lowest,
// and how many there are.
struct Code {
  std::uint32_t bits;
  int length;
};

// Huffman codes are sent from their highest bit.
std::uint32_t Reversed(std::uint32_t code, int length) {
  std::uint32_t reversed = 0;
  for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
  return reversed;
}

// Deflate's fixed literal/length codes (RFC 1951, 3.2.6).
Code FixedCode(int symbol) {
  if (symbol < 144) return {Reversed(0x30 + symbol, 8), 8};
  if (symbol < 256) return {Reversed(0x190 + symbol - 144, 9), 9};
  if (symbol < 280) return {Reversed(symbol - 256, 7), 7};
  return {Reversed(0xC0 + symbol - 280, 8), 8};
}

constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kLongestMatch = 258;

struct Codes {
  std::array<Code, 256> literal;
  // A match of each length 3-258 at distance 1: the length's code, its
  // extra bits and the distance's code (five zero bits).
  std::array<Code, kLongestMatch + 1> match;
  Code end;
};

Codes MakeCodes() {
  Codes codes{};
  for (int byte = 0; byte < 256; ++byte) codes.literal[byte] = FixedCode(byte);
  for (int i = 0; i < 29; ++i) {
    const int last = i + 1 < 29 ? kLengthBase[i + 1] - 1 : kLongestMatch;
    for (int length = kLengthBase[i]; length <= last && length <= kLongestMatch; ++length) {
      const Code symbol = FixedCode(257 + i);
      const auto extra = static_cast<std::uint32_t>(length - kLengthBase[i]);
      codes.match[length] = {symbol.bits | extra << symbol.length,
                             symbol.length + kLengthExtra[i] + 5};
    }
  }
  codes.end = FixedCode(256);
  return codes;
}

const Codes& TheCodes() {
  static const Codes codes = MakeCodes();
  return codes;
}

struct BitWriter {
  std::string& out;
  std::uint64_t pending = 0;
  int count = 0;

  void Put(Code code) {
    pending |= static_cast<std::uint64_t>(code.bits) << count;
    count += code.length;
    if (count >= 32) {
      const char four[4] = {static_cast<char>(pending), static_cast<char>(pending >> 8),
                            static_cast<char>(pending >> 16), static_cast<char>(pending >> 24)};
      out.append(four, 4);
      pending >>= 32;
      count -= 32;
    }
  }
  void Finish() {
    for (; count > 0; count -= 8, pending >>= 8) out.push_back(static_cast<char>(pending));
    count = 0;
  }
};

constexpr std::uint64_t kAdlerModulus = 65521;

// The bytes as runs and literals: a run continues the byte before it, also
// across rows, so the first byte of a run goes as a literal and the rest as
// matches of distance 1. The zlib stream's Adler-32 sum of the bytes is kept
// on the way, a run at a time.
struct RunEncoder {
  const Codes& codes;
  BitWriter& writer;
  int last = -1;
  std::uint64_t run = 0;
  std::uint64_t sum = 1;  // Adler-32's two halves
  std::uint64_t weight = 0;

  void EndRun() {
    if (run == 0) return;
    // n bytes b add n * b to the sum and, to the weight, n times the sum
    // before them and b * n(n + 1) / 2.
    const std::uint64_t n = run;
    const auto b = static_cast<std::uint64_t>(last < 0 ? 0 : last);
    weight = (weight + (n % kAdlerModulus) * sum + b * ((n * (n + 1) / 2) % kAdlerModulus)) %
             kAdlerModulus;
    sum = (sum + (n % kAdlerModulus) * b) % kAdlerModulus;
    for (; run >= kLongestMatch; run -= kLongestMatch) writer.Put(codes.match[kLongestMatch]);
    if (run >= 3) {
      writer.Put(codes.match[run]);
    } else {
      for (; run > 0; --run) writer.Put(codes.literal[last]);
    }
    run = 0;
  }

  void Take(std::uint8_t byte) {
    if (byte == last) {
      ++run;
      return;
    }
    EndRun();
    writer.Put(codes.literal[byte]);
    sum += byte;
    if (sum >= kAdlerModulus) sum -= kAdlerModulus;
    weight += sum;
    if (weight >= kAdlerModulus) weight -= kAdlerModulus;
    last = byte;
  }

  // One row: its filter byte (0, none) and the red, green and blue of each
  // pixel. Black is most of the picture: two black pixels at a time.
  void TakeRow(const std::uint8_t* rgba, int width) {
    Take(0);
    constexpr std::uint64_t kColours = 0x00FFFFFF00FFFFFFu;
    for (int x = 0; x < width;) {
      if (last == 0) {
        const int start = x;
        for (std::uint64_t two; x + 2 <= width; x += 2) {
          std::memcpy(&two, rgba + 4 * x, 8);
          if ((two & kColours) != 0) break;
        }
        run += 3 * static_cast<std::uint64_t>(x - start);
        if (x == width) break;
      }
      const std::uint8_t* pixel = rgba + 4 * x;
      Take(pixel[0]);
      Take(pixel[1]);
      Take(pixel[2]);
      ++x;
    }
  }

  std::uint32_t Adler() const { return static_cast<std::uint32_t>(weight << 16 | sum); }
};

void PutBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

void PutChunk(std::string& png, const char* type, const std::string& data) {
  PutBigEndian(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = png.size();
  png.append(type, 4);
  png += data;
  const auto* typed = reinterpret_cast<const Bytef*>(png.data() + start);
  PutBigEndian(png,
               static_cast<std::uint32_t>(crc32(0, typed, static_cast<uInt>(png.size() - start))));
}

}  // namespace

std::string EncodeRunLengthPng(const std::uint8_t* rgba, int width, int height) {
  std::string header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
  // A zlib stream of one final block with the fixed codes.
  std::string stream = "\x78\x01";
  // A tenth of the pixels' bytes holds the view's stream.
  stream.reserve(static_cast<std::size_t>(width) * height * 3 / 10);
  BitWriter writer{stream};
  writer.Put({0b011, 3});
  RunEncoder encoder{TheCodes(), writer};
  for (int y = 0; y < height; ++y)
    encoder.TakeRow(rgba + 4 * static_cast<std::size_t>(y) * width, width);
  encoder.EndRun();
  writer.Put(TheCodes().end);
  writer.Finish();
  PutBigEndian(stream, encoder.Adler());
  std::string png("\x89PNG\r\n\x1a\n", 8);
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", stream);
  PutChunk(png, "IEND", "");
  return png;
}

}  // namespace lokatrix
