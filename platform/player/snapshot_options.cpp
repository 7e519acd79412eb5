// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/player/snapshot_options.h"

#include <charconv>
#include <cmath>

#include "platform/messages/shown_text.h"
#include "platform/messages/translation.h"

namespace lokatrix {

namespace {

// Turns the words of {shot} and {view} directives into options and a path. ApplySnapshotOption
// serves both the command line and ParseShotArguments, so a scale is judged alike in both, and
// StyleOf then merges the two sets. The parsers narrow a view of the text as they take words from
// it, and stop at the first error. Options taken before an error stay set, so the results count
// only when the returned text is empty.
constexpr std::string_view kScale = "--scale";
constexpr std::string_view kPrint = "--print";

std::string ScaleError(std::string_view value) {
  // One character is enough while the largest scale is a single digit: "8" passes, but "9", "03",
  // "+3" and an empty value do not.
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
  // Any name but --print is treated as --scale here, so callers must pass one of the table's two
  // names.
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
  // Only the bare word matches; "--print=1" falls through to the unknown options.
  if (word == kPrint) return ApplySnapshotOption(kPrint, {}, options);
  if (word.substr(0, kScale.size()) != kScale)
    return Formatted(Tr("unknown option %s"), ShownText(word).c_str());
  // "--scales" also passes the prefix test above and is refused here, while "--scale=" goes on
  // with an empty value, which ScaleError refuses.
  if (word.size() > kScale.size()) {
    if (word[kScale.size()] != '=')
      return Formatted(Tr("unknown option %s"), ShownText(word).c_str());
    value = word.substr(kScale.size() + 1);
  } else {
    value_used = true;
  }
  return ApplySnapshotOption(kScale, value, options);
}

// Looks at the first two characters only, so it works on the whole remaining text as well as on
// one word, and is false for an empty text.
bool IsOptionWord(std::string_view word) { return word.substr(0, 2) == "--"; }

}  // namespace

SnapshotStyle StyleOf(const SnapshotOptions& command_line, const SnapshotOptions& shot) {
  SnapshotStyle style;
  // A shot's 2 over the command line's 3 gives 2, a shot without a scale gives 3, and with neither
  // it is 1.
  style.scale = shot.scale != 0 ? shot.scale : command_line.scale != 0 ? command_line.scale : 1;
  // Either side can turn print on, but a shot cannot turn off the command line's.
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
  // Stops at the first word without "--"; all from there on is the path, so "my file.png --print"
  // is one path, blanks and option-like word included.
  for (skip_blanks(); IsOptionWord(arguments); skip_blanks()) {
    const std::string_view word = take_word();
    skip_blanks();
    // The word after the option is taken before it is known whether the option wants it. After
    // "--scale 2" it stays taken; after "--print a.png" the text is set back to this point, or the
    // path would be lost.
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

namespace {

// A number of degrees as written, "-30" or "12.5", within the limit.
std::string TakeDegrees(std::string_view name, std::string_view value, double limit,
                        std::optional<double>& degrees) {
  double number = 0;
  const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), number);
  // The number must fill the whole value, so "12.5x" fails. from_chars also reads "nan", which no
  // comparison with the limit would catch, hence the test for a finite number.
  if (value.empty() || fault != std::errc() || end != value.data() + value.size() ||
      !std::isfinite(number) || std::fabs(number) > limit)
    return Formatted(Tr("%s takes degrees from %d to %d: %s"), std::string(name).c_str(),
                     static_cast<int>(-limit), static_cast<int>(limit), ShownText(value).c_str());
  degrees = number;
  return {};
}

bool TakeSide(std::string_view digits, int& side) {
  // side is written before its range is checked, so a refused "9" may still be left in it.
  const auto [end, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), side);
  return !digits.empty() && fault == std::errc() && end == digits.data() + digits.size() &&
         side >= kSmallestViewSide && side <= kLargestViewSide;
}

// Applies one --name=value word of a {view}.
std::string TakeViewOption(std::string_view word, ViewOptions& options) {
  const std::size_t equals = word.find('=');
  const std::string_view name = word.substr(0, equals);
  const std::string_view value = equals == std::string_view::npos ? "" : word.substr(equals + 1);
  // There is no two-word form as with --scale: "--yaw 30" ends here.
  if (equals == std::string_view::npos)
    return Formatted(Tr("unknown option %s"), ShownText(word).c_str());
  if (name == "--yaw") return TakeDegrees(name, value, 3600, options.yaw);
  if (name == "--pitch") return TakeDegrees(name, value, 90, options.pitch);
  if (name != "--size") return Formatted(Tr("unknown option %s"), ShownText(word).c_str());
  // "640x480" splits into 640 and 480; in "640x480x2" the second part is "480x2", which TakeSide
  // refuses because digits must reach its end.
  const std::size_t by = value.find('x');
  if (by == std::string_view::npos || !TakeSide(value.substr(0, by), options.width) ||
      !TakeSide(value.substr(by + 1), options.height))
    return Formatted(Tr("--size takes WIDTHxHEIGHT, each from 16 to 8192: %s"),
                     ShownText(value).c_str());
  return {};
}

}  // namespace

std::string ParseViewArguments(std::string_view arguments, ViewOptions& options, std::string& path,
                               std::size_t& path_offset) {
  // Kept before any trimming, as the path's offset is counted from here.
  const char* const first = arguments.data();
  const auto trim = [&arguments] {
    while (!arguments.empty() && IsBlank(arguments.front())) arguments.remove_prefix(1);
    while (!arguments.empty() && IsBlank(arguments.back())) arguments.remove_suffix(1);
  };
  for (trim(); IsOptionWord(arguments); trim()) {
    std::size_t end = 0;
    while (end < arguments.size() && !IsBlank(arguments[end])) ++end;
    if (std::string error = TakeViewOption(arguments.substr(0, end), options); !error.empty())
      return error;
    arguments.remove_prefix(end);
  }
  // Options after the path: the last words that start with --.
  for (;;) {
    // Words are taken from the back, so in "a.png --yaw=20 --yaw=30" the 30 is applied first and
    // the 20 stands. The first loop ended on a word without "--", so the path's first word is
    // never taken as an option.
    const std::size_t blank = arguments.find_last_of(" \t");
    if (blank == std::string_view::npos) break;
    const std::string_view word = arguments.substr(blank + 1);
    if (!IsOptionWord(word)) break;
    if (std::string error = TakeViewOption(word, options); !error.empty()) return error;
    arguments.remove_suffix(word.size());
    trim();
  }
  path = arguments;
  // The path is still a piece of the caller's text, so the pointers can be subtracted: " --yaw=30
  // a.png" gives 10.
  path_offset = static_cast<std::size_t>(arguments.data() - first);
  return path.empty() ? Formatted(Tr("{%s} needs a path"), "view") : "";
}

}  // namespace lokatrix
