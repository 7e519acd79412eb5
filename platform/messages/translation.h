// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

// The desktop programs' messages in the user's language. The messages are
// written in English, and GNU gettext's catalogue for the language that
// LANGUAGE and LC_MESSAGES name replaces each one it has a translation of.
// The screen's texts, the steps and the worksheets are Hungarian whatever
// the user's language, and never pass through here.

namespace lokatrix {

// Chooses the messages' language from the environment. Only LC_MESSAGES is
// set from it: the other categories stay "C", so that numbers, character
// classes and Pango's default language, and with them the PDFs, do not vary
// with the user's locale. Call in main right after HoldClosedStreams, which
// must come first: the locale's files are opened here.
void TranslateMessages();

// The message in the user's language; the English text itself when there is
// no translation. xgettext collects the texts given to Tr.
const char* Tr(const char* english);

// The same for a text a table holds, marked there with Translatable.
std::string_view Tr(std::string_view english);

// The message for `count` things: `one` or `many` in English, the
// language's own plural form where there is a translation.
const char* TrPlural(const char* one, const char* many, unsigned long count);

// Marks a text in a table, which is made before the language is chosen, for
// the catalogue; the code that shows it translates it with Tr.
constexpr const char* Translatable(const char* english) { return english; }

// A printf format with its values filled in; a translated format may take
// them in another order (%2$s).
std::string Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace lokatrix
