// SPDX-License-Identifier: GPL-2.0-or-later
#include "entry/entry_field.h"

#include <algorithm>
#include <optional>
#include <string>

#include "entry/nearest_single.h"

namespace lokatrix {

namespace {

// What has been typed: only the digits 0-9 and at most one comma, which
// comma_seen tells.
struct FieldText {
  std::string text;
  bool comma_seen = false;
};

// Applies one polled key to the text; true when it is the Enter that ends the
// field. The rules run in this order on the same key: a point becomes a comma
// and goes on as one, and the comma that opens an empty text as "0," sets the
// flag before the next rule looks.
bool ApplyKey(FieldText& field, KeyText key) {
  if (key == KeyText(1, kBackspace) && !field.text.empty()) {
    if (field.text.back() == ',') field.comma_seen = false;
    field.text.pop_back();
  }
  if (key == KeyText(1, kEnter) && !field.text.empty()) return true;
  if (key == ".") key = ",";
  if (key == "," && field.text.empty()) {
    field.comma_seen = true;
    field.text = "0,";
  }
  if (key == "," && !field.comma_seen && field.text.size() < kMaximumEntryLength) {
    field.comma_seen = true;
    field.text += ',';
  }
  // Compared as text, so neither the empty key nor an extended key (which
  // begins with the character of code 0) counts as a digit.
  if (key >= "0" && key <= "9" && field.text.size() < kMaximumEntryLength) field.text += key;
  return false;
}

// The comma stays on screen; only the value reads it as a decimal point.
Distance ValueOf(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return NearestSingle(text);
}

}  // namespace

// The field shows its echo after every poll. Where a poll finds no key it
// then sleeps until one is waiting, instead of polling again at once: the
// screen shows exactly what continuous polling would show, without burning
// the processor while a person thinks.
Task<Distance> EnterDistance(Screen& screen, int row, std::string_view prompt) {
  PrintTextAt(screen, row, kPromptColumn, prompt, true);
  // A key typed before the field appeared is dropped, one at most; the poll
  // never waits.
  PollKey(screen);
  FieldText field;
  // A key is followed by a poll that finds none, and both would print the
  // same echo: it is printed only when its text is new, which leaves the
  // screen and the text position just as printing it again would. Only from
  // row 29 on would printing it again scroll the screen.
  const bool reprint_scrolls = row >= kTextRows - 1;
  std::optional<std::string> shown;
  for (;;) {
    const KeyText key = PollKey(screen);
    if (ApplyKey(field, key)) break;
    if (field.text != shown || reprint_scrolls) {
      PrintTextAt(screen, row, kEchoColumn, field.text + "_m ", true);
      shown = field.text;
    }
    if (key.empty()) co_await WaitForKey(screen);
  }
  PrintTextAt(screen, row, kEchoColumn, field.text + " m", true);
  co_return ValueOf(field.text);
}

}  // namespace lokatrix
