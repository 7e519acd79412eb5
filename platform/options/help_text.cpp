// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/options/help_text.h"

#include <algorithm>
#include <vector>

#include "app/version.h"
#include "platform/messages/translation.h"

namespace lokatrix {

namespace {

// A label longer than this puts its help on the next line.
constexpr std::size_t kWidestLabel = 20;

constexpr Option kHelpOption{"--help", 'h', "", Translatable("show this help and exit")};
constexpr Option kVersionOption{"--version", 0, "", Translatable("show the version and exit")};

// Characters, not bytes: the texts are UTF-8.
std::size_t Columns(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// An empty text stays empty: gettext would give the catalogue's header.
std::string_view Translated(std::string_view text) { return text.empty() ? text : Tr(text); }

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
    if (end > start) words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::string Label(const Option& option) {
  std::string label = option.letter != 0 ? std::string("-") + option.letter + ", " : "";
  label += option.name;
  if (!option.value.empty()) label += " " + std::string(option.value);
  return label;
}

// One entry of the list: the label, and its help beside it from `column`
// on, or under it when the label is too wide.
std::string Entry(std::string_view label, std::string_view help, std::size_t column) {
  std::string entry = "  " + std::string(label);
  if (help.empty()) return entry + "\n";
  const std::string wrapped = Wrapped(help, column, kHelpWidth - column);
  if (Columns(entry) + 2 > column) return entry + "\n" + wrapped;
  return entry + wrapped.substr(Columns(entry));
}

std::string Entries(const ProgramOptions& table) {
  // The two every program has come first, so that they stand under no
  // heading of the program's own options.
  std::vector<const Option*> options = {&kHelpOption, &kVersionOption};
  for (const Option& option : table.options) options.push_back(&option);
  std::size_t widest = 0;
  for (const Operand& operand : table.operands) widest = std::max(widest, Columns(operand.name));
  for (const Option* option : options) {
    const std::size_t width = Columns(Label(*option));
    if (width <= kWidestLabel) widest = std::max(widest, width);
  }
  const std::size_t column = 2 + widest + 2;
  std::string text;
  for (const Operand& operand : table.operands)
    text += Entry(operand.name, Translated(operand.help), column);
  for (const Option* option : options) {
    if (!option->heading.empty()) text += "\n" + Wrapped(Tr(option->heading), 0, kHelpWidth);
    text += Entry(Label(*option), Translated(option->help), column);
  }
  return text;
}

}  // namespace

std::string Wrapped(std::string_view text, std::size_t indent, std::size_t width) {
  std::string result;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find("\n\n", start), text.size());
    if (!result.empty()) result += "\n";
    std::size_t used = 0;
    for (const std::string_view word : Words(text.substr(start, end - start))) {
      if (used > 0 && used + 1 + Columns(word) > width) {
        result += "\n";
        used = 0;
      }
      result += used == 0 ? std::string(indent, ' ') : " ";
      result += word;
      used += (used == 0 ? 0 : 1) + Columns(word);
    }
    result += "\n";
    start = end + 2;
  }
  return result;
}

std::string HelpText(const ProgramOptions& table) {
  std::string text = table.about.empty() ? "" : Wrapped(Tr(table.about), 0, kHelpWidth) + "\n";
  const std::string program(table.program);
  // TRANSLATORS: the usage lines follow it; the lines after the first are
  // indented by as many characters as it has.
  std::string lead = Tr("usage: ");
  for (const std::string_view usage : table.usages) {
    text += lead + program + (usage.empty() ? "" : " ") + std::string(usage) + "\n";
    lead = std::string(Columns(lead), ' ');
  }
  text += lead + program + " --version | --help\n\n" + Entries(table);
  if (!table.epilogue.empty()) text += "\n" + Wrapped(Tr(table.epilogue), 0, kHelpWidth);
  return text;
}

std::string VersionText(const ProgramOptions& table) {
  return std::string(table.program) + " " + kVersion + "\n";
}

std::string CommandLineErrorText(const ProgramOptions& table, std::string_view error) {
  const std::string program(table.program);
  const std::string shown(error);
  // TRANSLATORS: the program's name, and what is wrong with its command line.
  return Formatted(Tr("%1$s: %2$s (see %1$s --help)"), program.c_str(), shown.c_str()) + "\n";
}

}  // namespace lokatrix
