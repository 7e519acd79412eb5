// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/player/snapshot.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/messages/shown_text.h"
#include "platform/messages/translation.h"
#include "platform/player/safe_write.h"
#include "screen/cp437.h"

namespace lokatrix {

// Run-length matches over rows filtered by the row above: the screen is long
// runs of one colour and rows much like the last, so this is the fastest
// setting measured and smaller than zlib's default (every level gives the
// same bytes with Z_RLE).
const PngCompression kSnapshotCompression = {1, Z_RLE, PNG_FILTER_UP};

Colour SnapshotIndexAt(const Screen& screen, const SnapshotStyle& style, int x, int y) {
  return style.print ? PrintIndexAt(screen, x, y) : PixelAt(screen, x, y);
}

namespace {

// zlib asks for the same few blocks of 64 KiB for every snapshot. Given back
// to the C library they are returned to the system, and each page faults
// again on the next snapshot, a good part of a snapshot's time; so freed
// blocks are kept for the next one.
struct KeptBlock {
  png_alloc_size_t size;
  png_voidp memory;
};

constexpr std::size_t kMostKeptBlocks = 16;

// Each block starts with its size, so that it can be kept when freed.
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

// The kept blocks, given back when the program ends.
struct KeptBlockList {
  std::vector<KeptBlock> blocks;
  ~KeptBlockList() {
    for (const KeptBlock& block : blocks)
      std::free(static_cast<unsigned char*>(block.memory) - kBlockHeader);
  }
};

std::vector<KeptBlock>& KeptBlocks() {
  static KeptBlockList list;
  return list.blocks;
}

png_voidp TakeBlock(png_structp, png_alloc_size_t size) {
  std::vector<KeptBlock>& kept = KeptBlocks();
  for (auto block = kept.begin(); block != kept.end(); ++block) {
    if (block->size != size) continue;
    const png_voidp memory = block->memory;
    kept.erase(block);
    return memory;
  }
  auto* start = static_cast<unsigned char*>(std::malloc(kBlockHeader + size));
  if (start == nullptr) return nullptr;
  std::memcpy(start, &size, sizeof size);
  return start + kBlockHeader;
}

void KeepBlock(png_structp, png_voidp memory) {
  if (memory == nullptr) return;
  unsigned char* start = static_cast<unsigned char*>(memory) - kBlockHeader;
  std::vector<KeptBlock>& kept = KeptBlocks();
  if (kept.size() == kMostKeptBlocks) return std::free(start);
  png_alloc_size_t size = 0;
  std::memcpy(&size, start, sizeof size);
  kept.push_back({size, memory});
}

// Where libpng's bytes go: a text, which is passed on to a file a buffer's
// worth at a time when there is one, so a snapshot is written as it is made.
struct PngSink {
  std::string bytes;
  int descriptor = -1;
  std::string error;  // why the file could not be written
};

constexpr std::size_t kFileBuffer = 64 * 1024;

void PassOn(PngSink& sink) {
  if (sink.error.empty()) sink.error = WriteAll(sink.descriptor, sink.bytes);
  sink.bytes.clear();
}

void AppendToSink(png_structp png, png_bytep data, png_size_t length) {
  PngSink& sink = *static_cast<PngSink*>(png_get_io_ptr(png));
  sink.bytes.append(reinterpret_cast<const char*>(data), length);
  if (sink.descriptor >= 0 && sink.bytes.size() >= kFileBuffer) PassOn(sink);
}

void FlushNothing(png_structp) {}

void WriteHeader(png_structp png, png_infop info, const SnapshotStyle& style,
                 const PngCompression& compression) {
  const auto scale = static_cast<png_uint_32>(style.scale);
  png_set_IHDR(png, info, kScreenWidth * scale, kScreenHeight * scale, 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const std::array<Rgb, 16>& colours = style.print ? kPrintPalette : kPalette;
  png_color palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = {colours[i].red, colours[i].green, colours[i].blue};
  png_set_PLTE(png, info, palette, 16);
  const png_uint_32 per_metre = kPixelsPerMetreAtScale1 * scale;
  png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
  png_set_compression_level(png, compression.level);
  png_set_compression_strategy(png, compression.strategy);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, compression.filter);
  png_write_info(png, info);
}

// Packs eight indices 0-15 into four bytes, the first index in the high half
// of the first byte, a word at a time: packing is a good part of the time a
// snapshot takes.
void PackEight(const Colour* indices, png_byte* packed) {
  std::uint64_t eight;
  std::memcpy(&eight, indices, sizeof eight);
  if constexpr (std::endian::native == std::endian::little) {
    // In each 16-bit lane the first index sits low: move it up by 4 and the
    // second down into the low byte.
    std::uint64_t pairs = ((eight << 4) | (eight >> 8)) & 0x00FF00FF00FF00FFu;
    pairs = (pairs | pairs >> 8) & 0x0000FFFF0000FFFFu;
    pairs = (pairs | pairs >> 16) & 0x00000000FFFFFFFFu;
    const auto four = static_cast<std::uint32_t>(pairs);
    std::memcpy(packed, &four, sizeof four);
  } else {
    for (int i = 0; i < 4; ++i)
      packed[i] = static_cast<png_byte>(indices[2 * i] << 4 | indices[2 * i + 1]);
  }
}

// One screen row as packed PNG pixels, two a byte, each repeated scale times.
void PackRow(const Screen& screen, const SnapshotStyle& style, int y, std::vector<png_byte>& row) {
  const Colour* indices = &screen.pixels[static_cast<std::size_t>(y) * kScreenWidth];
  std::array<Colour, kScreenWidth> printed;
  if (style.print) {
    for (int x = 0; x < kScreenWidth; ++x) printed[x] = SnapshotIndexAt(screen, style, x, y);
    indices = printed.data();
  }
  const int scale = style.scale;
  if (scale == 1) {
    for (int x = 0; x < kScreenWidth; x += 8) PackEight(indices + x, &row[x / 2]);
    return;
  }
  if (scale % 2 == 0) {  // whole bytes of one index
    for (int x = 0; x < kScreenWidth; ++x) {
      std::fill_n(row.begin() + x * scale / 2, scale / 2, static_cast<png_byte>(indices[x] * 0x11));
    }
    return;
  }
  for (int x = 0, out = 0; x < kScreenWidth; ++x) {
    for (int copy = 0; copy < scale; ++copy, ++out) {
      png_byte& packed = row[static_cast<std::size_t>(out / 2)];
      packed = (out & 1) != 0 ? static_cast<png_byte>(packed | indices[x])
                              : static_cast<png_byte>(indices[x] << 4);
    }
  }
}

bool Encode(const Screen& screen, const SnapshotStyle& style, const PngCompression& compression,
            PngSink& sink) {
  png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr,
                                              nullptr, TakeBlock, KeepBlock);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row(kScreenWidth * style.scale / 2);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, AppendToSink, FlushNothing);
  WriteHeader(png, info, style, compression);
  for (int y = 0; y < kScreenHeight; ++y) {
    PackRow(screen, style, y, row);
    for (int copy = 0; copy < style.scale; ++copy) png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string EncodePng(const Screen& screen, const SnapshotStyle& style,
                      const PngCompression& compression) {
  if (style.scale < 1 || style.scale > kMaxSnapshotScale) return {};
  PngSink sink;
  if (!Encode(screen, style, compression, sink)) return {};
  return std::move(sink.bytes);
}

std::string TextOfScreen(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const std::int16_t code = CharacterAt(screen, row, column);
      const char32_t shown = code == kNeverPrinted ? U' ' : kCp437ToUnicode[code & 0xFF];
      AppendUtf8(text, shown == 0 ? U' ' : shown);
    }
    text.push_back('\n');
  }
  return text;
}

std::string WritePngSnapshot(const Screen& screen, const std::string& path,
                             const SnapshotStyle& style) {
  if (style.scale < 1 || style.scale > kMaxSnapshotScale)
    return Formatted(Tr("cannot write %s: %s"), ShownText(path, kShownPathLength).c_str(),
                     Tr("no such scale"));
  return WriteFileSafely(path, [&](int descriptor) -> std::string {
    // The buffer too is kept from one snapshot to the next.
    static std::string buffer;
    PngSink sink;
    sink.bytes = std::move(buffer);
    sink.bytes.clear();
    sink.descriptor = descriptor;
    if (!Encode(screen, style, kSnapshotCompression, sink)) return Tr("PNG encoding failed");
    PassOn(sink);
    buffer = std::move(sink.bytes);
    return sink.error;
  });
}

std::string WriteTextSnapshot(const Screen& screen, const std::string& path) {
  return WriteFileSafely(path, TextOfScreen(screen));
}

}  // namespace lokatrix
