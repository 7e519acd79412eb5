// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/player/snapshot_options.h"

#include "platform/messages/shown_text.h"
#include "platform/messages/translation.h"

namespace lokatrix {

namespace {

constexpr std::string_view kScale = "--scale";
constexpr std::string_view kPrint = "--print";

std::string ScaleError(std::string_view value) {
  if (value.size() == 1 && value[0] >= '1' && value[0] <= '0' + kMaxSnapshotScale) return {};
  return Formatted(Tr("--scale takes a whole number from 1 to %d, not %s"), kMaxSnapshotScale,
                   ShownText(value).c_str());
}

}  // namespace

const std::array<Option, 2> kSnapshotOptionTable = {{
    {kScale, 0, "N",
     Translatable("(or --scale=N) every screen pixel an N x N block, N from 1 to 8"),
     Translatable("Options for every {shot}; or first in a {shot ...} for that one:"), ScaleError},
    {kPrint, 0, "", Translatable("print colours: white paper, black text, the figure in colour")},
}};

std::string ApplySnapshotOption(std::string_view name, std::string_view value,
                                SnapshotOptions& options) {
  if (name == kPrint) {
    options.print = true;
    return {};
  }
  if (std::string error = ScaleError(value); !error.empty()) return error;
  options.scale = value[0] - '0';
  return {};
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Applies the option word, whose value (for --scale without "=") is value;
// sets value_used when it took it.
std::string TakeOption(std::string_view word, std::string_view value, bool& value_used,
                       SnapshotOptions& options) {
  value_used = false;
  if (word == kPrint) return ApplySnapshotOption(kPrint, {}, options);
  if (word.substr(0, kScale.size()) != kScale)
    return Formatted(Tr("unknown option %s"), ShownText(word).c_str());
  if (word.size() > kScale.size()) {
    if (word[kScale.size()] != '=')
      return Formatted(Tr("unknown option %s"), ShownText(word).c_str());
    value = word.substr(kScale.size() + 1);
  } else {
    value_used = true;
  }
  return ApplySnapshotOption(kScale, value, options);
}

bool IsOptionWord(std::string_view word) { return word.substr(0, 2) == "--"; }

}  // namespace

SnapshotStyle StyleOf(const SnapshotOptions& command_line, const SnapshotOptions& shot) {
  SnapshotStyle style;
  style.scale = shot.scale != 0 ? shot.scale : command_line.scale != 0 ? command_line.scale : 1;
  style.print = shot.print || command_line.print;
  return style;
}

std::string ParseShotArguments(std::string_view arguments, SnapshotOptions& options,
                               std::string& path) {
  const auto skip_blanks = [&arguments] {
    while (!arguments.empty() && IsBlank(arguments.front())) arguments.remove_prefix(1);
  };
  const auto take_word = [&arguments] {
    std::size_t end = 0;
    while (end < arguments.size() && !IsBlank(arguments[end])) ++end;
    const std::string_view word = arguments.substr(0, end);
    arguments.remove_prefix(end);
    return word;
  };
  for (skip_blanks(); IsOptionWord(arguments); skip_blanks()) {
    const std::string_view word = take_word();
    skip_blanks();
    std::string_view rest = arguments;
    bool value_used = false;
    if (std::string error = TakeOption(word, take_word(), value_used, options); !error.empty())
      return error;
    if (!value_used) arguments = rest;
  }
  while (!arguments.empty() && IsBlank(arguments.back())) arguments.remove_suffix(1);
  path = arguments;
  return path.empty() ? Formatted(Tr("{%s} needs a path"), "shot") : "";
}

}  // namespace lokatrix
