// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/messages/translation.h"

#include <libintl.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace lokatrix {

namespace {

constexpr char kDomain[] = "lokatrix";

// TEXTDOMAINDIR, as gettext's shell scripts read it, points the programs of
// a build tree at that tree's catalogues; installed, they use their own.
const char* CatalogueFolder() {
  const char* folder = std::getenv("TEXTDOMAINDIR");
  return folder && *folder ? folder : LOKATRIX_LOCALE_DIR;
}

}  // namespace

void TranslateMessages() {
  std::setlocale(LC_MESSAGES, "");
  bindtextdomain(kDomain, CatalogueFolder());
  bind_textdomain_codeset(kDomain, "UTF-8");
  // The C library's own messages (strerror's reasons) come in the same
  // language; with LC_CTYPE left "C" they would be cut down to ASCII, every
  // accented letter a '?'.
  bind_textdomain_codeset("libc", "UTF-8");
}

const char* Tr(const char* english) { return dgettext(kDomain, english); }

std::string_view Tr(std::string_view english) {
  // gettext needs the text ended by a zero, which a view need not have; the
  // catalogue's own text outlives the copy, the copy itself does not.
  const std::string text(english);
  const char* translated = dgettext(kDomain, text.c_str());
  return translated == text.c_str() ? english : std::string_view(translated);
}

const char* TrPlural(const char* one, const char* many, unsigned long count) {
  return dngettext(kDomain, one, many, count);
}

std::string Formatted(const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  std::va_list again;
  va_copy(again, values);
  const int length = std::vsnprintf(nullptr, 0, format, values);
  va_end(values);
  std::string text;
  if (length > 0) {
    text.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<std::size_t>(length));
  }
  va_end(again);
  return text;
}

}  // namespace lokatrix
