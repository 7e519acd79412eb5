// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/snapshot.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "screen/cp437.h"
#include "screen/palette.h"

namespace lokatrix {

namespace {

// A temporary file beside the snapshot's path, removed unless it was renamed
// into place.
struct TemporaryFile {
  std::string path;
  std::FILE* file = nullptr;
  ~TemporaryFile() {
    if (file != nullptr) std::fclose(file);
    if (!path.empty()) std::remove(path.c_str());
  }
};

std::string ErrorText(const std::string& action, const std::string& path) {
  return "cannot " + action + " " + path + ": " + std::strerror(errno);
}

std::string OpenBeside(const std::string& path, TemporaryFile& temporary) {
  std::string name = path + ".XXXXXX";
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) return ErrorText("write", path);
  temporary.path = name;
  temporary.file = fdopen(descriptor, "wb");
  if (temporary.file == nullptr) {
    close(descriptor);
    return ErrorText("write", path);
  }
  return {};
}

std::string MoveIntoPlace(TemporaryFile& temporary, const std::string& path) {
  const bool flushed = std::fflush(temporary.file) == 0 && std::ferror(temporary.file) == 0;
  const bool closed = std::fclose(temporary.file) == 0;
  temporary.file = nullptr;
  if (!flushed || !closed) return ErrorText("write", path);
  // mkstemp creates the file readable by its owner only; a snapshot is an
  // ordinary file.
  const mode_t mask = umask(0);
  umask(mask);
  chmod(temporary.path.c_str(), 0666 & ~mask);
  if (std::rename(temporary.path.c_str(), path.c_str()) != 0) return ErrorText("write", path);
  temporary.path.clear();
  return {};
}

// Encodes the picture into an open file; false when libpng fails.
bool EncodePng(const Screen& screen, std::FILE* file) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row(kScreenWidth / 2);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = {kPalette[i].red, kPalette[i].green, kPalette[i].blue};
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; x += 2) {
      row[x / 2] = static_cast<png_byte>(PixelAt(screen, x, y) << 4 | PixelAt(screen, x + 1, y));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string TextOfScreen(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const std::int16_t code = CharacterAt(screen, row, column);
      const char32_t shown = code == kNeverPrinted ? U' ' : kCp437ToUnicode[code];
      AppendUtf8(text, shown == 0 ? U' ' : shown);
    }
    text.push_back('\n');
  }
  return text;
}

std::string WritePngSnapshot(const Screen& screen, const std::string& path) {
  TemporaryFile temporary;
  if (std::string error = OpenBeside(path, temporary); !error.empty()) return error;
  if (!EncodePng(screen, temporary.file)) return "cannot write " + path + ": PNG encoding failed";
  return MoveIntoPlace(temporary, path);
}

std::string WriteTextSnapshot(const Screen& screen, const std::string& path) {
  TemporaryFile temporary;
  if (std::string error = OpenBeside(path, temporary); !error.empty()) return error;
  const std::string text = TextOfScreen(screen);
  if (std::fwrite(text.data(), 1, text.size(), temporary.file) != text.size()) {
    return ErrorText("write", path);
  }
  return MoveIntoPlace(temporary, path);
}

}  // namespace lokatrix
