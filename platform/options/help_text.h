// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "platform/options/program_options.h"

// What --help, --version and a wrong command line print, made from the
// program's table.

namespace lokatrix {

// The widest line --help prints, as a terminal of 80 columns shows it.
inline constexpr std::size_t kHelpWidth = 79;

// The table's about text, its usage lines, its operands, --help and
// --version and its options, and its epilogue.
std::string HelpText(const ProgramOptions& table);

// "lokatrix-sheet 1.0\n".
std::string VersionText(const ProgramOptions& table);

// The one line a wrong command line is reported with:
// "lokatrix-sheet: ERROR (see lokatrix-sheet --help)\n".
std::string CommandLineErrorText(const ProgramOptions& table, std::string_view error);

// The words of text in lines of at most `width` characters after the
// indent, each line begun with `indent` spaces; paragraphs (split by an
// empty line) stay apart. A word longer than a line stands alone.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t width);

}  // namespace lokatrix
