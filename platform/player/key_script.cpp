// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/player/key_script.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "platform/messages/shown_text.h"
#include "platform/messages/translation.h"
#include "screen/cp437.h"

namespace lokatrix {

namespace {

// Reads a key script as a state machine that gives one step at a time: a key press, a burst in [
// ], or a directive in { } that names an output path. ParseStep gathers bytes into characters,
// TakeCharacter tracks position, line ends and brace contents, and TypeCharacter and FinishBraces
// turn the rest into keys or directives. The state lives in ScriptParser, so a script may arrive
// in pieces; FinishScript must follow the last one to report what is still open. A finished step
// waits in parser.step until the next overwrites it, and the first error stops the parsing.
struct NamedKey {
  std::string_view name;
  Key key;
};

constexpr Key kBreak{0xFF, 0xFF};  // stands for Ctrl-Break, which yields nothing

// Braces and brackets have names because the bare characters are script syntax. F11 and F12 stand
// here because KeyNamed computes codes for F1 to F10 alone.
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
  // Names match exactly, including case: "enter" is no key.
  for (const auto& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    const int number = name.size() == 2 ? name[1] - '0' : (name[1] - '0') * 10 + (name[2] - '0');
    // Comparing the number written back with the text rejects odd spellings: "F05" gives 5, but
    // "5" is not "05"; "F0:" gives 10, but "10" is not "0:".
    if (number >= 1 && number <= 10 && std::to_string(number) == name.substr(1)) {
      return ExtendedKey(static_cast<unsigned char>(kScanF1 + number - 1));
    }
  }
  if (name.size() == 6 && name.substr(0, 5) == "Ctrl-" && name[5] >= 'A' && name[5] <= 'Z') {
    // A is 1 and Z is 26, so Ctrl-C becomes 3.
    return CharacterKey(static_cast<unsigned char>(name[5] - 'A' + 1));
  }
  return std::nullopt;
}

bool IsBreak(Key key) { return key.code == kBreak.code && key.scan == kBreak.scan; }

// The character as a message shows it, with its code: "ő (U+0151)".
std::string Described(std::string_view bytes, char32_t c) {
  return ShownText(bytes) + Formatted(" (U+%04X)", static_cast<unsigned>(c));
}

std::string BytesInHex(std::string_view bytes) {
  std::string hex;
  for (const char byte : bytes) {
    if (!hex.empty()) hex += ' ';
    // Without the cast, a byte such as C5 could be a negative char and print as FFFFFFC5.
    hex += Formatted("%02X", static_cast<unsigned char>(byte));
  }
  return hex;
}

// The named key that types a control code, or none.
std::string KeyForControlCode(unsigned code) {
  // These four come first because 8, 9 and 13 would otherwise be shown as Ctrl-H, Ctrl-I and
  // Ctrl-M, and 27 lies past Ctrl-Z.
  switch (code) {
    case 8:
      return "{Backspace}";
    case 9:
      return "{Tab}";
    case 13:
      return "{Enter}";
    case 27:
      return "{Esc}";
    default:
      break;
  }
  // Code 3 gives {Ctrl-C}. Codes 0, 28 to 31 and 127 have no name and return an empty text.
  if (code >= 1 && code <= 26)
    return "{Ctrl-" + std::string(1, static_cast<char>('A' + code - 1)) + "}";
  return {};
}

std::string ControlAdvice(unsigned code) {
  const std::string key = KeyForControlCode(code);
  return key.empty() ? Tr("no key types it") : Formatted(Tr("write %s"), key.c_str());
}

void Fail(ScriptParser& parser, std::uint64_t line, std::uint64_t column, std::string message) {
  // FinishScript calls this even after a failed parse, so the earlier error has to stand.
  if (!parser.error) parser.error = ScriptError{line, column, std::move(message)};
}

void FailUtf8(ScriptParser& parser, std::string_view bytes, Utf8Fault fault) {
  const std::string hex = BytesInHex(bytes);
  std::string what;
  switch (fault) {
    case Utf8Fault::kNoLead:
      what = Formatted(Tr("byte %s starts no character"), hex.c_str());
      break;
    case Utf8Fault::kCutShort:
      what = Formatted(Tr("%s is cut short"), hex.c_str());
      break;
    case Utf8Fault::kOverlong:
      what = Formatted(Tr("%s is an overlong form"), hex.c_str());
      break;
    case Utf8Fault::kSurrogate:
      what = Formatted(Tr("%s is a surrogate, not a character"), hex.c_str());
      break;
    case Utf8Fault::kBeyondCode:
      what = Formatted(Tr("%s is beyond U+10FFFF"), hex.c_str());
      break;
    case Utf8Fault::kNone:
      break;
  }
  // The column has not moved yet, as it advances once a character is decoded, so this points at
  // the start of the bad sequence.
  Fail(parser, parser.line, parser.column, Formatted(Tr("ill-formed UTF-8: %s"), what.c_str()));
}

// Sets parser.step to one press or burst of keys.
void SetKeyStep(ScriptParser& parser) {
  // The keys are left alone, since a closing bracket has already put the burst's keys into the
  // step.
  parser.step.kind = ScriptStep::Kind::kKeys;
  parser.step.path.clear();
  parser.step.options = {};
  parser.step.view = {};
}

// Adds a key to the burst, or makes it a step of its own; true for a step.
bool AddKey(ScriptParser& parser, Key key) {
  if (parser.in_burst) {
    // Keys past the buffer's capacity are dropped without an error, and a Break adds nothing.
    if (!IsBreak(key) && parser.burst.keys.size() < KeyBuffer::kCapacity)
      parser.burst.keys.push_back(key);
    return false;
  }
  SetKeyStep(parser);
  parser.step.keys.clear();
  // A Break outside a burst still makes a step, one with no keys.
  if (!IsBreak(key)) parser.step.keys.push_back(key);
  return true;
}

std::uint64_t CharactersIn(std::string_view utf8) {
  std::uint64_t count = 0;
  for (const char byte : utf8)
    count += IsUtf8Continuation(static_cast<unsigned char>(byte)) ? 0 : 1;
  return count;
}

// Checks a snapshot path that starts at `column` of the braces' line.
bool CheckPath(ScriptParser& parser, std::string_view path, std::uint64_t column) {
  // One line number serves the whole path, because a line break inside braces is an error.
  const std::uint64_t line = parser.braces_line;
  // The limits on the path and its names are in bytes, while the reported columns count
  // characters.
  if (path.size() > kLongestPath) {
    Fail(parser, line, column, Formatted(Tr("snapshot path longer than %zu bytes"), kLongestPath));
    return false;
  }
  std::string_view rest = path;
  // The column advances with each decoded character, so an error points at the very character
  // refused.
  for (std::uint64_t at = column; !rest.empty(); ++at) {
    const Utf8Character decoded = DecodeUtf8(rest);
    if (IsControlCharacter(decoded.character)) {
      Fail(parser, line, at,
           Formatted(Tr("control character %s in a snapshot path"),
                     ShownText(rest.substr(0, decoded.length)).c_str()));
      return false;
    }
    rest.remove_prefix(decoded.length);
  }
  // Checks the names between slashes one by one. For "a/b" the starts are 0 and 2; the next, 4, is
  // past the end. Empty names pass.
  for (std::size_t start = 0; start < path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (end - start > kLongestPathName) {
      Fail(parser, line, column + CharactersIn(path.substr(0, start)),
           Formatted(Tr("name longer than %zu bytes in a snapshot path: %s"), kLongestPathName,
                     ShownText(path.substr(start, end - start)).c_str()));
      return false;
    }
    start = end + 1;
  }
  return true;
}

// A {view ...} with what follows its name. True for a step.
bool FinishView(ScriptParser& parser, std::string_view arguments) {
  const std::uint64_t line = parser.braces_line;
  const std::uint64_t column = parser.braces_column;
  if (parser.in_burst) {
    Fail(parser, line, column, Formatted(Tr("{%s ...} cannot stand inside a [ ] burst"), "view"));
    return false;
  }
  ViewOptions options;
  std::string path;
  std::size_t offset = 0;
  if (const std::string error = ParseViewArguments(arguments, options, path, offset);
      !error.empty()) {
    // The missing-path message already names the directive and is reported as it is; other
    // messages get "{view ...}" put before them.
    Fail(parser, line, column,
         error == Formatted(Tr("{%s} needs a path"), "view")
             ? error
             : Formatted(Tr("{%s ...}: %s"), "view", error.c_str()));
    return false;
  }
  // "{view" and what stands before the path.
  const std::uint64_t path_column = column + 5 + CharactersIn(arguments.substr(0, offset));
  // For "{view a.png}" at column 1 the offset is 1, so the path is placed at column 1 + 5 + 1 = 7.
  if (!CheckPath(parser, path, path_column)) return false;
  // The step object is reused, so each field is set here, or the previous step's keys and options
  // would remain.
  parser.step.kind = ScriptStep::Kind::kView;
  parser.step.keys.clear();
  parser.step.path = std::move(path);
  parser.step.options = {};
  parser.step.view = options;
  return true;
}

// The { } just closed: a named key or a snapshot. True for a step.
bool FinishBraces(ScriptParser& parser) {
  // Cleared before the contents are examined, so that following text is read as ordinary script
  // again.
  parser.in_braces = false;
  // The name and path below are views into this string, which stays as it is until the next
  // opening brace.
  const std::string& inside = parser.braces;
  const std::uint64_t line = parser.braces_line;
  const std::uint64_t column = parser.braces_column;
  const std::size_t name_end = std::min(inside.find_first_of(" \t"), inside.size());
  const std::string_view name = std::string_view(inside).substr(0, name_end);
  if (name == "view") return FinishView(parser, std::string_view(inside).substr(name_end));
  if (name == "shot" || name == "text" || name == "steps") {
    const std::string directive(name);
    const std::size_t path_start = inside.find_first_not_of(" \t", name_end);
    if (path_start == std::string::npos) {
      Fail(parser, line, column, Formatted(Tr("{%s} needs a path"), directive.c_str()));
      return false;
    }
    if (parser.in_burst) {
      Fail(parser, line, column,
           Formatted(Tr("{%s ...} cannot stand inside a [ ] burst"), directive.c_str()));
      return false;
    }
    // The search cannot fail, since a character that is not blank was found above. Blanks after
    // the path are cut off, those within it are kept.
    const std::size_t path_end = inside.find_last_not_of(" \t") + 1;
    std::string_view path = std::string_view(inside).substr(path_start, path_end - path_start);
    SnapshotOptions options;
    std::string shot_path;
    // Without this test "{text --x a}" would quietly take "--x a" as the path.
    if (name != "shot" && path.starts_with("--")) {
      Fail(parser, line, column,
           Formatted(Tr("{%s ...} takes no options: %s (a path that starts with -- is written "
                        "./--...)"),
                     directive.c_str(),
                     ShownText(path.substr(0, path.find_first_of(" \t"))).c_str()));
      return false;
    }
    if (name == "shot") {
      const std::string error =
          ParseShotArguments(std::string_view(inside).substr(name_end), options, shot_path);
      if (!error.empty()) {
        Fail(parser, line, column, Formatted(Tr("{shot ...}: %s"), error.c_str()));
        return false;
      }
      // Narrows the view to the path's length at the end of the braces, past any options. It stays
      // a view into the braces so that its column can be worked out, and the minimum keeps the
      // start within range.
      path = path.substr(path.size() - std::min(path.size(), shot_path.size()));
    }
    // The extra 1 is the opening brace. For "{text a.txt}" at column 1, five characters precede
    // the path, which gives column 7.
    if (!CheckPath(parser, path,
                   column + 1 + CharactersIn(inside.substr(0, path_end - path.size()))))
      return false;
    parser.step.kind = name == "shot"   ? ScriptStep::Kind::kShot
                       : name == "text" ? ScriptStep::Kind::kText
                                        : ScriptStep::Kind::kSteps;
    parser.step.keys.clear();
    parser.step.path.assign(path);
    parser.step.options = options;
    parser.step.view = {};
    return true;
  }
  // The whole contents are looked up, not just the first word, so "{Enter }" with a blank is
  // unknown.
  const auto key = KeyNamed(inside);
  if (!key) {
    Fail(parser, line, column,
         Formatted(Tr("unknown key or directive {%s}"), ShownText(inside).c_str()));
    return false;
  }
  return AddKey(parser, *key);
}

// Code page 437 code of a character, quickly for ASCII.
int KeyCode(char32_t c) {
  return c >= 0x20 && c < 0x7F ? static_cast<int>(c) : Cp437FromUnicode(c);
}

// A character outside { }: a key, or the start or end of braces or a burst.
// True for a step.
bool TypeCharacter(ScriptParser& parser, char32_t c, std::string_view bytes, std::uint64_t line,
                   std::uint64_t column) {
  switch (c) {
    case U'{':
      // Braces may open inside a burst too, so that named keys can be part of one; FinishBraces
      // and FinishView refuse the directives there.
      parser.in_braces = true;
      parser.braces.clear();
      parser.braces_line = line;
      parser.braces_column = column;
      return false;
    case U'}':
      Fail(parser, line, column, Tr("} without {; type it as {RBrace}"));
      return false;
    case U'[':
      if (parser.in_burst) {
        Fail(parser, line, column, Tr("[ inside a burst; type it as {LBracket}"));
        return false;
      }
      parser.in_burst = true;
      parser.burst.keys.clear();
      // The place is kept for FinishScript, which reports a burst left open at its bracket.
      parser.burst_line = line;
      parser.burst_column = column;
      return false;
    case U']':
      if (!parser.in_burst) {
        Fail(parser, line, column, Tr("] without [; type it as {RBracket}"));
        return false;
      }
      parser.in_burst = false;
      // Swapping hands over the keys without a copy. What the burst gets in return is cleared at
      // the next opening bracket. An empty "[]" still makes a step.
      std::swap(parser.step.keys, parser.burst.keys);
      SetKeyStep(parser);
      return true;
    default:
      break;
  }
  // Tabs and line ends were consumed by TakeCharacter, so other control characters arrive here.
  if (c < 0x20 || c == 0x7F) {
    Fail(parser, line, column,
         Formatted(Tr("control character %s is no key; %s"), ShownText(bytes).c_str(),
                   ControlAdvice(static_cast<unsigned>(c)).c_str()));
    return false;
  }
  const int code = KeyCode(c);
  if (code < 0) {
    Fail(parser, line, column,
         Formatted(Tr("character %s is not on the keyboard"), Described(bytes, c).c_str()));
    return false;
  }
  // Code page 437 has pictures at the control codes. "♥" is code 3 and would act as Ctrl-C, so the
  // script has to name that key openly.
  if (code < 0x20 || code == 0x7F) {
    Fail(parser, line, column,
         Formatted(Tr("%s is code %d of code page 437, a control key; %s"),
                   Described(bytes, c).c_str(), code,
                   ControlAdvice(static_cast<unsigned>(code)).c_str()));
    return false;
  }
  return AddKey(parser, CharacterKey(static_cast<unsigned char>(code)));
}

// One decoded character with its bytes. True for a step.
bool TakeCharacter(ScriptParser& parser, char32_t c, std::string_view bytes) {
  // The position is saved before the column moves on, so errors point at this character and not
  // the next.
  const std::uint64_t line = parser.line;
  const std::uint64_t column = parser.column;
  if (parser.at_start) {
    parser.at_start = false;
    // A byte-order mark is skipped as the first character alone and takes up no column.
    if (c == 0xFEFF) return false;
  }
  if (c == U'\r' || c == U'\n') {
    // The line feed of a CR LF pair is ignored, so the pair counts as one line; two line feeds
    // count as two.
    const bool second_half = c == U'\n' && parser.after_cr;
    parser.after_cr = c == U'\r';
    if (second_half) return false;
    // A break inside a burst is allowed, but one inside braces is reported where they opened.
    if (parser.in_braces) {
      Fail(parser, parser.braces_line, parser.braces_column, Tr("unclosed {"));
      return false;
    }
    ++parser.line;
    parser.column = 1;
    return false;
  }
  parser.after_cr = false;
  ++parser.column;
  if (parser.in_braces) {
    if (c == U'}') return FinishBraces(parser);
    // A tab is let through because it may separate a directive from its path.
    if (c != U'\t' && IsControlCharacter(c)) {
      Fail(parser, line, column,
           Formatted(Tr("control character %s inside { }"), ShownText(bytes).c_str()));
      return false;
    }
    // Tested before appending, so the stored contents stay within the limit however long the input
    // is.
    if (parser.braces.size() + bytes.size() > kLongestBraces) {
      Fail(parser, parser.braces_line, parser.braces_column,
           Formatted(Tr("{ } longer than %zu bytes (a path holds at most %zu)"), kLongestBraces,
                     kLongestPath));
      return false;
    }
    parser.braces.append(bytes);
    return false;
  }
  // Blanks outside braces are layout; the space key is written {Space}.
  if (c == U' ' || c == U'\t') return false;
  return TypeCharacter(parser, c, bytes, line, column);
}

}  // namespace

bool ParseStep(ScriptParser& parser, std::string_view& text) {
  // A true return leaves the unread text in place for the next call. False means that the text ran
  // out or that parser.error is set.
  while (!text.empty() && !parser.error) {
    const auto byte = static_cast<unsigned char>(text.front());
    // An ASCII byte is a whole character by itself, but in the middle of a sequence it has to
    // reach the check below.
    if (parser.sequence_length == 0 && byte < 0x80) {
      const std::string_view bytes = text.substr(0, 1);
      text.remove_prefix(1);
      if (TakeCharacter(parser, byte, bytes)) return true;
      continue;
    }
    // A lead byte or ASCII byte arriving too early shows that the sequence before it was cut
    // short.
    if (parser.sequence_length > 0 && !IsUtf8Continuation(byte)) {
      FailUtf8(parser, {parser.sequence.data(), parser.sequence_length}, Utf8Fault::kCutShort);
      return false;
    }
    // Kept in the parser, so a character split between two calls is completed by the second. For
    // "ő", C5 asks for two bytes and waits until 91 arrives.
    parser.sequence[parser.sequence_length++] = static_cast<char>(byte);
    text.remove_prefix(1);
    if (parser.sequence_length < Utf8LengthFromLead(static_cast<unsigned char>(parser.sequence[0])))
      continue;
    const std::string_view sequence(parser.sequence.data(), parser.sequence_length);
    // Resetting the length starts the next character afresh; the bytes stay in the array, so the
    // view above still holds them.
    parser.sequence_length = 0;
    const Utf8Character decoded = DecodeUtf8(sequence);
    if (decoded.fault != Utf8Fault::kNone) {
      FailUtf8(parser, sequence, decoded.fault);
      return false;
    }
    if (TakeCharacter(parser, decoded.character, sequence)) return true;
  }
  return false;
}

void FinishScript(ScriptParser& parser) {
  // Order decides which error is kept: a cut-off character comes before open braces, and open
  // braces before an open burst, so "[{" is reported at the brace.
  if (parser.sequence_length > 0) {
    FailUtf8(parser, {parser.sequence.data(), parser.sequence_length}, Utf8Fault::kCutShort);
  }
  if (parser.in_braces) Fail(parser, parser.braces_line, parser.braces_column, Tr("unclosed {"));
  if (parser.in_burst) Fail(parser, parser.burst_line, parser.burst_column, Tr("unclosed ["));
}

KeyScript ParseKeyScript(std::string_view text) {
  ScriptParser parser;
  KeyScript script;
  while (ParseStep(parser, text)) script.steps.push_back(parser.step);
  FinishScript(parser);
  script.error = parser.error;
  // A faulty script yields no steps at all, so a caller cannot play the part before the error by
  // mistake.
  if (script.error) script.steps.clear();
  return script;
}

}  // namespace lokatrix
