// SPDX-License-Identifier: GPL-2.0-or-later
// lokatrix-web-icons DIR: draws the web page's icons from the program's icon
// into DIR, with the web app manifest that names them: the icons a browser
// installs the page with (192 and 512 pixels, and a maskable one), the one a
// phone puts on its home screen (apple-touch-icon.png) and the favicon. Runs
// while the page is built; the icons are palette PNGs, which keeps them small.

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "desktop/icon_picture.h"
#include "screen/palette.h"

namespace {

using lokatrix::IconPixel;
using Bytes = std::vector<std::uint8_t>;

struct Picture {
  int size;
  std::vector<IconPixel> pixels;
};

// The icon of a size the screen cannot hold is drawn at half the size, each
// pixel doubled: the figure stays as sharp as the screen shows it.
Picture Doubled(const Picture& half) {
  Picture picture{2 * half.size, {}};
  picture.pixels.reserve(static_cast<std::size_t>(picture.size) * picture.size);
  for (int y = 0; y < picture.size; ++y) {
    for (int x = 0; x < picture.size; ++x) {
      picture.pixels.push_back(half.pixels[static_cast<std::size_t>(y / 2) * half.size + x / 2]);
    }
  }
  return picture;
}

bool SameColour(const IconPixel& a, const IconPixel& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<Bytes*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

// Encodes the rows of palette indices into bytes; false where libpng fails.
bool EncodePalettePng(png_structp png, png_infop info, int size,
                      const std::vector<png_color>& palette, const std::vector<png_byte>& opacity,
                      const Bytes& indices, Bytes& bytes) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_write_fn(png, &bytes, AppendToBytes, nullptr);
  png_set_compression_level(png, 9);
  const auto side = static_cast<png_uint_32>(size);
  png_set_IHDR(png, info, side, side, palette.size() <= 16 ? 4 : 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_set_tRNS(png, info, opacity.data(), static_cast<int>(opacity.size()), nullptr);
  png_write_info(png, info);
  png_set_packing(png);
  for (int y = 0; y < size; ++y) png_write_row(png, &indices[static_cast<std::size_t>(y) * size]);
  png_write_end(png, info);
  return true;
}

// The picture as a PNG whose palette holds its colours, at most 16 and
// transparent; empty when libpng fails.
Bytes PalettePng(const Picture& picture) {
  std::vector<IconPixel> colours;
  Bytes indices;
  indices.reserve(picture.pixels.size());
  for (const IconPixel& pixel : picture.pixels) {
    std::size_t at = 0;
    while (at < colours.size() && !SameColour(colours[at], pixel)) ++at;
    if (at == colours.size()) colours.push_back(pixel);
    indices.push_back(static_cast<std::uint8_t>(at));
  }
  std::vector<png_color> palette;
  std::vector<png_byte> opacity;
  for (const IconPixel& colour : colours) {
    palette.push_back({colour.red, colour.green, colour.blue});
    opacity.push_back(colour.alpha);
  }
  Bytes bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const bool written = info != nullptr && colours.size() <= 256 &&
                       EncodePalettePng(png, info, picture.size, palette, opacity, indices, bytes);
  png_destroy_write_struct(&png, &info);
  return written ? bytes : Bytes{};
}

void AppendLittleEndian(Bytes& bytes, std::uint32_t value, int count) {
  for (int at = 0; at < count; ++at) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * at)));
}

// A favicon.ico that holds each picture as a PNG, as every browser reads it.
Bytes IconFile(const std::vector<Picture>& pictures) {
  std::vector<Bytes> images;
  for (const Picture& picture : pictures) images.push_back(PalettePng(picture));
  Bytes file;
  AppendLittleEndian(file, 0, 2);  // reserved
  AppendLittleEndian(file, 1, 2);  // an icon, not a cursor
  AppendLittleEndian(file, static_cast<std::uint32_t>(images.size()), 2);
  auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t at = 0; at < images.size(); ++at) {
    if (images[at].empty()) return {};
    file.push_back(static_cast<std::uint8_t>(pictures[at].size));  // width, 0 for 256
    file.push_back(static_cast<std::uint8_t>(pictures[at].size));  // height
    file.push_back(0);                                             // no palette of its own
    file.push_back(0);                                             // reserved
    AppendLittleEndian(file, 1, 2);                                // planes
    AppendLittleEndian(file, 32, 2);                               // bits per pixel
    AppendLittleEndian(file, static_cast<std::uint32_t>(images[at].size()), 4);
    AppendLittleEndian(file, offset, 4);
    offset += static_cast<std::uint32_t>(images[at].size());
  }
  for (const Bytes& image : images) file.insert(file.end(), image.begin(), image.end());
  return file;
}

std::string Hex(lokatrix::Colour colour) {
  const lokatrix::Rgb rgb = lokatrix::kPalette[colour & 0x0F];
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
  return text;
}

// One icon of the manifest: its file, its size and what it is for.
struct ManifestIcon {
  const char* file;
  int size;
  const char* purpose;
  std::function<Picture()> draw;
};

std::string Manifest(const std::vector<ManifestIcon>& icons) {
  // The page is black around the screen; the installed page's title bar too.
  const std::string black = Hex(lokatrix::kBlack);
  std::string text =
      "{\n"
      "  \"name\": \"Lokatrix – helymeghatározás három távolságból\",\n"
      "  \"short_name\": \"Lokatrix\",\n"
      "  \"description\": \"Egy pont helye a térben három ismert ponttól mért "
      "távolságából: szemléltető program.\",\n"
      "  \"lang\": \"hu\",\n"
      "  \"dir\": \"ltr\",\n"
      "  \"id\": \"./index.html\",\n"
      "  \"start_url\": \"./index.html\",\n"
      "  \"scope\": \"./\",\n"
      "  \"display\": \"standalone\",\n"
      "  \"background_color\": \"" +
      black +
      "\",\n"
      "  \"theme_color\": \"" +
      black +
      "\",\n"
      "  \"icons\": [\n";
  for (std::size_t at = 0; at < icons.size(); ++at) {
    const std::string size = std::to_string(icons[at].size);
    text += std::string("    {\"src\": \"") + icons[at].file + "\", \"sizes\": \"" + size + "x" +
            size + "\", \"type\": \"image/png\", \"purpose\": \"" + icons[at].purpose + "\"}" +
            (at + 1 < icons.size() ? ",\n" : "\n");
  }
  return text + "  ]\n}\n";
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  file.close();
  return !text.empty() && static_cast<bool>(file);
}

bool WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  return WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

Picture Icon(int size) { return {size, lokatrix::DrawIcon(size)}; }
Picture MaskableIcon(int size) { return {size, lokatrix::DrawMaskableIcon(size)}; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: lokatrix-web-icons DIR\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  const std::vector<ManifestIcon> icons = {
      {"icon-192.png", 192, "any", [] { return Icon(192); }},
      {"icon-512.png", 512, "any", [] { return Doubled(Icon(256)); }},
      {"icon-maskable-512.png", 512, "maskable", [] { return Doubled(MaskableIcon(256)); }},
  };
  bool written = true;
  for (const ManifestIcon& icon : icons) {
    written = WriteFile(folder / icon.file, PalettePng(icon.draw())) && written;
  }
  // A home screen cuts its own rounded corners out of a square.
  written = WriteFile(folder / "apple-touch-icon.png", PalettePng(MaskableIcon(180))) && written;
  written = WriteFile(folder / "favicon.ico", IconFile({Icon(16), Icon(32), Icon(48)})) && written;
  written = WriteFile(folder / "manifest.webmanifest", Manifest(icons)) && written;
  if (!written) {
    std::cerr << "lokatrix-web-icons: cannot write the icons into " << folder.string() << "\n";
    return 1;
  }
  return 0;
}
