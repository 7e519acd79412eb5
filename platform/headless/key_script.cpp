// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/key_script.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "screen/cp437.h"

namespace lokatrix {

// Turns the text of a key script into a list of steps, each a group of keys typed together or a
// snapshot to take. The text is read once, character by character: plain characters become keys
// through code page 437, while braces are read to their end and looked up as a directive or a key
// name. One Parser carries the position, the steps so far and the open burst through all the
// functions. The first error stops the reading, and the result then holds that error and no steps.
const char kKeyScriptHelp[] =
    "Every character is one key press; spaces, tabs and line breaks are ignored.\n"
    "  {Name}       a named key: {Enter} {Backspace} {Esc} {Tab} {Space}\n"
    "               {Up} {Down} {Left} {Right} {Home} {End} {PgUp} {PgDn}\n"
    "               {Ins} {Del} {F1}..{F12} {Ctrl-A}..{Ctrl-Z} {Break}\n"
    "               {LBrace} {RBrace} {LBracket} {RBracket}\n"
    "  [ ... ]      keys typed in one burst, ahead of the program\n"
    "  {shot PATH}  write the screen as a 640x480 PNG, pixel index = colour 0-15;\n"
    "               {shot --scale=3 --print PATH} with options (see below)\n"
    "  {text PATH}  write the character grid as 30 lines of 80 characters\n"
    "A key or burst is typed when the program waits for a key and has none;\n"
    "a snapshot is taken at such a moment. When the script is used up and the\n"
    "program waits, the program ends.\n";

namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

constexpr Key kBreak{0xFF, 0xFF};  // stands for Ctrl-Break, which yields nothing

// The size must match the entries: a spare one would have an empty name, and {} would then pass as
// a key. F1 to F10 are worked out in KeyNamed instead.
constexpr std::array<NamedKey, 22> kNamedKeys = {{
    {"Enter", CharacterKey(kEnter)},      {"Backspace", CharacterKey(kBackspace)},
    {"Esc", CharacterKey(kEscape)},       {"Tab", CharacterKey(kTab)},
    {"Space", CharacterKey(' ')},         {"Up", ExtendedKey(kScanUp)},
    {"Down", ExtendedKey(kScanDown)},     {"Left", ExtendedKey(kScanLeft)},
    {"Right", ExtendedKey(kScanRight)},   {"Home", ExtendedKey(kScanHome)},
    {"End", ExtendedKey(kScanEnd)},       {"PgUp", ExtendedKey(kScanPageUp)},
    {"PgDn", ExtendedKey(kScanPageDown)}, {"Ins", ExtendedKey(kScanInsert)},
    {"Del", ExtendedKey(kScanDelete)},    {"LBrace", CharacterKey('{')},
    {"RBrace", CharacterKey('}')},        {"LBracket", CharacterKey('[')},
    {"RBracket", CharacterKey(']')},      {"Break", kBreak},
    {"F11", ExtendedKey(kScanF11)},       {"F12", ExtendedKey(kScanF12)},
}};

std::optional<Key> KeyNamed(std::string_view name) {
  for (const auto& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    // The range and the comparison as text together refuse odd spellings: F05 gives 5, but "5" is
    // not "05"; F0: gives 10, but "10" is not "0:".
    const int number = name.size() == 2 ? name[1] - '0' : (name[1] - '0') * 10 + (name[2] - '0');
    if (number >= 1 && number <= 10 && std::to_string(number) == name.substr(1)) {
      return ExtendedKey(static_cast<unsigned char>(kScanF1 + number - 1));
    }
  }
  if (name.size() == 6 && name.substr(0, 5) == "Ctrl-" && name[5] >= 'A' && name[5] <= 'Z') {
    // The letter's place in the alphabet is the code: Ctrl-A gives 1, Ctrl-Z 26.
    return CharacterKey(static_cast<unsigned char>(name[5] - 'A' + 1));
  }
  return std::nullopt;
}

bool IsBreak(Key key) { return key.code == kBreak.code && key.scan == kBreak.scan; }

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; }

std::string Describe(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// The script still to read, with the line and column of its next character.
struct Parser {
  // A view into the caller's text, which must stay in place until parsing ends.
  std::string_view rest;
  int line = 1;
  int column = 1;
  KeyScript script;
  // The burst being collected, and where it opened.
  std::optional<ScriptStep> burst;
  int burst_line = 0;
  int burst_column = 0;
};

char32_t Peek(const Parser& parser) {
  // TakeUtf8 moves the view it is given, so a copy keeps the parser where it is.
  std::string_view copy = parser.rest;
  return TakeUtf8(copy);
}

char32_t Take(Parser& parser) {
  const char32_t c = TakeUtf8(parser.rest);
  if (c == U'\n') {
    ++parser.line;
    parser.column = 1;
  } else {
    // Columns count characters, not bytes: a two-byte letter moves on by one.
    ++parser.column;
  }
  return c;
}

void Fail(Parser& parser, int line, int column, std::string message) {
  // The first error wins. In "[}" the stray brace is reported, not the burst that is still open at
  // the end.
  if (!parser.script.error) parser.script.error = ScriptError{line, column, std::move(message)};
}

void AddKey(Parser& parser, Key key) {
  // Outside a burst each key gets a step of its own: "12" makes two steps, "[12]" one.
  if (!parser.burst) parser.script.steps.emplace_back();
  ScriptStep& step = parser.burst ? *parser.burst : parser.script.steps.back();
  // Break adds no key, so outside a burst it leaves a step with an empty key list.
  if (!IsBreak(key)) step.keys.push_back(key);
}

void AddSnapshot(Parser& parser, ScriptStep::Kind kind, std::string path) {
  ScriptStep step;
  step.kind = kind;
  step.path = std::move(path);
  parser.script.steps.push_back(std::move(step));
}

// Reads a {Name} or {directive PATH} whose "{" stood at line, column.
void ParseBraces(Parser& parser, int line, int column) {
  std::string inside;
  for (;;) {
    // Looks before taking, so a forgotten } is reported at its own { instead of swallowing the
    // next lines.
    if (parser.rest.empty() || Peek(parser) == U'\n')
      return Fail(parser, line, column, "unclosed {");
    const char32_t c = Take(parser);
    if (c == U'}') break;
    AppendUtf8(inside, c);
  }
  // Without a blank the search gives npos, which min turns into the full length, so the whole text
  // is the name.
  const std::size_t name_end = std::min(inside.find_first_of(" \t"), inside.size());
  const std::string name = inside.substr(0, name_end);
  if (name == "shot" || name == "text") {
    const std::size_t path_start = inside.find_first_not_of(" \t", name_end);
    if (path_start == std::string::npos)
      return Fail(parser, line, column, "{" + name + "} needs a path");
    // A burst joins the steps only at its ], so a snapshot added here would land ahead of keys
    // written before it.
    if (parser.burst)
      return Fail(parser, line, column, "{" + name + " ...} cannot stand inside a [ ] burst");
    // Blanks inside the path stay, those around it go: "text  my file.txt " gives "my file.txt".
    const std::size_t path_end = inside.find_last_not_of(" \t") + 1;
    if (name == "text") {
      AddSnapshot(parser, ScriptStep::Kind::kText,
                  inside.substr(path_start, path_end - path_start));
      return;
    }
    SnapshotOptions options;
    std::string path;
    const std::string error = ParseShotArguments(inside.substr(name_end), options, path);
    if (!error.empty()) return Fail(parser, line, column, "{shot ...}: " + error);
    AddSnapshot(parser, ScriptStep::Kind::kShot, std::move(path));
    // AddSnapshot has just appended the step, so back() is this shot.
    parser.script.steps.back().options = options;
    return;
  }
  // Looks up everything between the braces, so {Enter } with a blank is unknown.
  const auto key = KeyNamed(inside);
  if (!key) return Fail(parser, line, column, "unknown key or directive {" + inside + "}");
  AddKey(parser, *key);
}

void ParseCharacter(Parser& parser, int line, int column, char32_t c) {
  switch (c) {
    case U'{':
      return ParseBraces(parser, line, column);
    case U'}':
      return Fail(parser, line, column, "} without {; type it as {RBrace}");
    case U'[':
      if (parser.burst)
        return Fail(parser, line, column, "[ inside a burst; type it as {LBracket}");
      parser.burst = ScriptStep{};
      parser.burst_line = line;
      parser.burst_column = column;
      return;
    case U']':
      if (!parser.burst) return Fail(parser, line, column, "] without [; type it as {RBracket}");
      parser.script.steps.push_back(std::move(*parser.burst));
      // Moving the step out leaves the optional engaged; without the reset the next [ would count
      // as nested.
      parser.burst.reset();
      return;
    default:
      break;
  }
  // Tabs and line breaks never get here, as ParseKeyScript skips them first.
  if (c < 0x20 || c == 0x7F)
    return Fail(parser, line, column, "control character " + Describe(c) + " is no key");
  const int code = Cp437FromUnicode(c);
  if (code < 0)
    return Fail(parser, line, column, "character " + Describe(c) + " is not on the keyboard");
  AddKey(parser, CharacterKey(static_cast<unsigned char>(code)));
}

}  // namespace

KeyScript ParseKeyScript(std::string_view text) {
  Parser parser;
  parser.rest = text;
  while (!parser.rest.empty() && !parser.script.error) {
    // Noted before Take moves on, so that errors point at the character itself.
    const int line = parser.line;
    const int column = parser.column;
    const char32_t c = Take(parser);
    if (!IsBlank(c)) ParseCharacter(parser, line, column, c);
  }
  if (parser.burst) Fail(parser, parser.burst_line, parser.burst_column, "unclosed [");
  // A script with an error gives no steps, not even those read before it.
  if (parser.script.error) parser.script.steps.clear();
  return std::move(parser.script);
}

}  // namespace lokatrix
