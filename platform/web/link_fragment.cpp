// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/link_fragment.h"

#include <array>
#include <cstddef>

#include "entry/entry_field.h"
#include "screen/panel.h"

namespace lokatrix {

namespace {

constexpr char kSeparator = ';';

// The lengths in the order they are asked for: the prompt that asks for each,
// and its name as a Hungarian sentence says it, with its article.
struct LengthName {
  std::string_view prompt;
  const char* in_sentence;
};
constexpr std::array<LengthName, 6> kLengthNames = {{{"AC =", "az AC"},
                                                     {"BC =", "a BC"},
                                                     {"OC =", "az OC"},
                                                     {"PA =", "a PA"},
                                                     {"PB =", "a PB"},
                                                     {"PC =", "a PC"}}};

bool IsDigit(char character) { return character >= '0' && character <= '9'; }
bool IsDecimalSign(char character) { return character == ',' || character == '.'; }

// What is wrong with one length, or nothing. The field takes every key of a
// length exactly when it holds only digits and at most one decimal sign and
// its text, with the "0," the field shows for an opening comma, fits.
std::string ProblemOfLength(std::string_view length, const char* name) {
  const std::string prefix = std::string("Hibás hivatkozás: ") + name;
  if (length.empty()) return prefix + " hossza üres.";
  std::size_t decimal_signs = 0;
  for (const char character : length) {
    if (IsDecimalSign(character)) {
      ++decimal_signs;
    } else if (!IsDigit(character)) {
      return prefix + " hosszában csak számjegyek és egy tizedesvessző vagy pont állhatnak.";
    }
  }
  if (decimal_signs > 1) return prefix + " hosszában egynél több tizedesjel áll.";
  const bool opens_with_sign = IsDecimalSign(length.front());
  const std::size_t shown = length.size() + (opens_with_sign ? 1 : 0);
  if (shown > kMaximumEntryLength) {
    return prefix +
           (opens_with_sign ? " hossza a kezdő vessző elé kerülő 0-val együtt" : " hossza") +
           " hosszabb hat karakternél.";
  }
  return {};
}

int HexValue(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  return -1;
}

// The fragment with each "%XX" made the byte it stands for, once: mail, chat
// and QR tools write ";" as "%3B". False where a "%" is not followed by two
// hexadecimal digits.
bool PercentDecode(std::string_view fragment, std::string& decoded) {
  decoded.clear();
  for (std::size_t at = 0; at < fragment.size(); ++at) {
    if (fragment[at] != '%') {
      decoded += fragment[at];
      continue;
    }
    const int high = at + 1 < fragment.size() ? HexValue(fragment[at + 1]) : -1;
    const int low = at + 2 < fragment.size() ? HexValue(fragment[at + 2]) : -1;
    if (high < 0 || low < 0) return false;
    decoded += static_cast<char>(high * 16 + low);
    at += 2;
  }
  return true;
}

std::vector<std::string_view> SplitLengths(std::string_view fragment) {
  std::vector<std::string_view> lengths;
  for (;;) {
    const std::size_t end = fragment.find(kSeparator);
    lengths.push_back(fragment.substr(0, end));
    if (end == std::string_view::npos) return lengths;
    fragment.remove_prefix(end + 1);
  }
}

// The text from column `from` of a row up to its first blank.
std::string WordAt(const Screen& screen, int row, int from) {
  std::string word;
  for (int column = from; column <= kTextColumns; ++column) {
    const std::int16_t code = CharacterAt(screen, row, column);
    if (code == kNeverPrinted || code == ' ') break;
    word += static_cast<char>(code);
  }
  return word;
}

// The length that the field of this prompt shows once Enter has ended it
// ("12,5 m"), or empty while it is asked for or not yet asked.
std::string EnteredLength(const Screen& screen, std::string_view prompt) {
  for (int row = 1; row <= kTextRows; ++row) {
    std::string shown_prompt;
    for (std::size_t at = 0; at < prompt.size(); ++at) {
      const std::int16_t code = CharacterAt(screen, row, kPromptColumn + static_cast<int>(at));
      shown_prompt += code == kNeverPrinted ? '\0' : static_cast<char>(code);
    }
    if (shown_prompt != prompt) continue;
    const std::string length = WordAt(screen, row, kEchoColumn);
    const int after = kEchoColumn + static_cast<int>(length.size());
    if (after + 1 > kTextColumns || CharacterAt(screen, row, after + 1) != 'm') return {};
    return length;
  }
  return {};
}

}  // namespace

LinkReading ReadLinkFragment(std::string_view fragment) {
  std::string decoded;
  if (!PercentDecode(fragment, decoded)) {
    return {{}, "Hibás hivatkozás: a % jel után két hexadecimális számjegy kell (például %3B)."};
  }
  // A decoded control character is no digit, so it makes its length bad
  // below, where a text cut at a decoded NUL could have looked good.
  const std::vector<std::string_view> lengths = SplitLengths(decoded);
  if (lengths.size() != kLengthNames.size()) {
    return {{},
            "Hibás hivatkozás: hat hossz kell pontosvesszővel elválasztva (AC;BC;OC;PA;PB;PC), "
            "ebben " +
                std::to_string(lengths.size()) + " áll."};
  }
  LinkReading reading;
  for (std::size_t at = 0; at < lengths.size(); ++at) {
    std::string problem = ProblemOfLength(lengths[at], kLengthNames[at].in_sentence);
    if (!problem.empty()) return {{}, std::move(problem)};
    for (const char character : lengths[at]) {
      reading.keys.push_back(CharacterKey(static_cast<unsigned char>(character)));
    }
    reading.keys.push_back(CharacterKey(kEnter));
  }
  return reading;
}

std::string LinkFragmentOf(const Screen& screen) {
  const std::int16_t legend = CharacterAt(screen, kLegendRow, kLegendColumn);
  if (legend == kNeverPrinted || legend == ' ') return {};
  std::string fragment;
  for (const LengthName& name : kLengthNames) {
    const std::string length = EnteredLength(screen, name.prompt);
    if (length.empty()) return {};
    if (!fragment.empty()) fragment += kSeparator;
    fragment += length;
  }
  return fragment;
}

}  // namespace lokatrix
