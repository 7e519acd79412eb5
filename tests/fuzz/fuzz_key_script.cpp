// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: the key-script language. Each input is a script. It is parsed
// whole and in pieces (their size from the first byte), and checked:
// - both readings agree on every step and on the error;
// - an error has a line and column from 1 and a message in UTF-8, without
//   control bytes, of bounded length;
// - a step holds at most the keyboard buffer's 16 keys; a path is not
//   empty, is well-formed UTF-8 without control characters, and stands byte
//   for byte in the script;
// - a script without error, written again in a plain form, gives the same
//   steps;
// - the UTF-8 decoder agrees with the Unicode standard's table of
//   well-formed sequences at every byte;
// - the input as a message shows it is UTF-8 without control bytes, bounded.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/messages/shown_text.h"
#include "platform/player/key_script.h"
#include "screen/cp437.h"
#include "tests/fuzz/clean_utf8.h"
#include "tests/fuzz/fuzz_require.h"

namespace {

using namespace lokatrix;

// The table of well-formed byte sequences: the length of the sequence at
// text's front, 0 when it is ill-formed.
std::size_t WellFormedLength(std::string_view text) {
  const auto at = [&](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0x100u;
  };
  const auto in = [&](std::size_t i, unsigned low, unsigned high) {
    return at(i) >= low && at(i) <= high;
  };
  const unsigned lead = at(0);
  if (lead <= 0x7F) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
  if (lead == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
  if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
    return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
  if (lead == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
  if (lead == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  if (lead >= 0xF1 && lead <= 0xF3)
    return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  if (lead == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  return 0;
}

void CheckDecoder(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::string_view rest = text.substr(at);
    const Utf8Character decoded = DecodeUtf8(rest);
    const std::size_t length = WellFormedLength(rest);
    Require((decoded.fault == Utf8Fault::kNone) == (length != 0), "decoder and table disagree");
    if (length == 0) continue;
    Require(decoded.length == length, "decoded length");
    std::string again;
    AppendUtf8(again, decoded.character);
    Require(again == rest.substr(0, length), "decoded character encodes to other bytes");
  }
}

bool SameSteps(const std::vector<ScriptStep>& a, const std::vector<ScriptStep>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].path != b[i].path || a[i].keys.size() != b[i].keys.size())
      return false;
    for (std::size_t k = 0; k < a[i].keys.size(); ++k) {
      if (a[i].keys[k].code != b[i].keys[k].code || a[i].keys[k].scan != b[i].keys[k].scan)
        return false;
    }
  }
  return true;
}

KeyScript ParseInPieces(std::string_view text, std::size_t size) {
  ScriptParser parser;
  KeyScript script;
  for (std::size_t at = 0; at < text.size() && !parser.error; at += size) {
    std::string_view piece = text.substr(at, size);
    while (ParseStep(parser, piece)) script.steps.push_back(parser.step);
  }
  FinishScript(parser);
  script.error = parser.error;
  if (script.error) script.steps.clear();
  return script;
}

std::string NameOfExtendedKey(unsigned char scan) {
  static const std::pair<unsigned char, const char*> kNames[] = {
      {kScanHome, "Home"},   {kScanUp, "Up"},      {kScanPageUp, "PgUp"}, {kScanLeft, "Left"},
      {kScanRight, "Right"}, {kScanEnd, "End"},    {kScanDown, "Down"},   {kScanPageDown, "PgDn"},
      {kScanInsert, "Ins"},  {kScanDelete, "Del"}, {kScanF11, "F11"},     {kScanF12, "F12"}};
  for (const auto& [code, name] : kNames) {
    if (code == scan) return name;
  }
  Require(scan >= kScanF1 && scan < kScanF1 + 10, "extended key with no name");
  return "F" + std::to_string(scan - kScanF1 + 1);
}

// A key as a script writes it.
std::string Written(Key key) {
  if (key.code == 0) return "{" + NameOfExtendedKey(key.scan) + "}";
  switch (key.code) {
    case ' ':
      return "{Space}";
    case '{':
      return "{LBrace}";
    case '}':
      return "{RBrace}";
    case '[':
      return "{LBracket}";
    case ']':
      return "{RBracket}";
    case kEnter:
      return "{Enter}";
    case kEscape:
      return "{Esc}";
    default:
      break;
  }
  if (key.code < 27) return "{Ctrl-" + std::string(1, static_cast<char>('A' + key.code - 1)) + "}";
  Require(key.code != 127 && key.code > 27, "a key no script can write");
  std::string text;
  AppendUtf8(text, kCp437ToUnicode[key.code]);
  return text;
}

std::string WrittenScript(const std::vector<ScriptStep>& steps) {
  std::string script;
  for (const ScriptStep& step : steps) {
    if (step.kind == ScriptStep::Kind::kShot) {
      script += "{shot " + step.path + "}";
    } else if (step.kind == ScriptStep::Kind::kText) {
      script += "{text " + step.path + "}\r\n";
    } else if (step.kind == ScriptStep::Kind::kSteps) {
      script += "{steps\t" + step.path + "}";
    } else if (step.kind == ScriptStep::Kind::kView) {
      script += "{view " + step.path + "}";
    } else if (step.keys.empty()) {
      script += "{Break}";
    } else if (step.keys.size() == 1) {
      script += Written(step.keys[0]) + "\n";
    } else {
      script += "[";
      for (const Key key : step.keys) script += Written(key);
      script += "]\r";
    }
  }
  return script;
}

void CheckScript(std::string_view text, const KeyScript& script) {
  if (script.error) {
    Require(script.error->line >= 1 && script.error->column >= 1, "error place from 1");
    Require(script.error->column <= text.size() + 1, "column within the script");
    Require(IsCleanUtf8(script.error->message), "message is clean UTF-8");
    Require(script.error->message.size() < 400, "message is bounded");
    return;
  }
  for (const ScriptStep& step : script.steps) {
    Require(step.keys.size() <= KeyBuffer::kCapacity, "at most 16 keys a step");
    if (step.kind == ScriptStep::Kind::kKeys) continue;
    Require(!step.path.empty() && step.path.size() <= kLongestPath, "path length");
    Require(IsCleanUtf8(step.path), "path is clean UTF-8");
    Require(text.find(step.path) != std::string_view::npos, "path byte for byte");
  }
  const KeyScript again = ParseKeyScript(WrittenScript(script.steps));
  Require(!again.error, "a written script parses");
  Require(SameSteps(again.steps, script.steps), "a written script gives the same steps");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const KeyScript whole = ParseKeyScript(text);
  const KeyScript pieces = ParseInPieces(text, size == 0 ? 1 : data[0] % 7 + 1);
  Require(whole.error.has_value() == pieces.error.has_value(), "pieces find the same error");
  if (whole.error) {
    Require(whole.error->line == pieces.error->line &&
                whole.error->column == pieces.error->column &&
                whole.error->message == pieces.error->message,
            "pieces report the same error");
  }
  Require(SameSteps(whole.steps, pieces.steps), "pieces give the same steps");
  CheckScript(text, whole);
  CheckDecoder(text);
  const std::string shown = ShownText(text);
  Require(IsCleanUtf8(shown), "shown text is clean UTF-8");
  Require(shown.size() <= kShownLength * 10 + 3, "shown text is bounded");
  return 0;
}
