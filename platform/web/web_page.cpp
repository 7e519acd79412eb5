// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/web_page.h"

#include <emscripten.h>

#include <string>

#include "platform/web/browser_keys.h"
#include "platform/web/link_fragment.h"
#include "platform/web/panel_text.h"
#include "screen/palette.h"

// The page's side, in its script: Module.page holds the functions these call.

// The bodies are JavaScript.
EM_JS(void, SetPagePalette, (const std::uint8_t* rgb),
      { Module.page.setPalette(HEAPU8.subarray(rgb, rgb + 48)); });
EM_JS(void, PutPixels, (const std::uint8_t* pixels, int left, int top, int right, int bottom), {
  Module.page.present(HEAPU8.subarray(pixels, pixels + 640 * 480), left, top, right, bottom);
});
EM_JS(void, ShowPanelText, (const char* utf8), { Module.page.showPanelText(UTF8ToString(utf8)); });
EM_JS(int, TakePageKey, (), { return Module.page.takeKey(); });
EM_ASYNC_JS(void, SleepUntilPageKey, (), { await Module.page.nextKey(); });
EM_JS(void, ShowProgramEnded, (), { Module.page.programEnded(); });
EM_JS(void, ShowCalculationLink, (const char* fragment),
      { Module.page.showCalculationLink(UTF8ToString(fragment)); });

// What the page does with a keydown, for its keydown handler: the action in
// bits 16 and up, and for a key of the program its code in bits 8-15 and its
// scan code in bits 0-7.
extern "C" EMSCRIPTEN_KEEPALIVE int lokatrix_meaning_of_key_down(const char* key, const char* code,
                                                                 int modifiers) {
  const lokatrix::KeyDownMeaning meaning =
      lokatrix::MeaningOfKeyDown(key, code, static_cast<unsigned>(modifiers));
  return static_cast<int>(meaning.action) << 16 | meaning.key.code << 8 | meaning.key.scan;
}

// The keys the fragment of the page's address types, as the characters they
// are, Enter as "\r"; empty when the fragment is not a calculation, and then
// lokatrix_link_problem tells why. Each answer holds until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lokatrix_link_keys(const char* fragment) {
  static std::string keys;
  keys.clear();
  for (const lokatrix::Key key : lokatrix::ReadLinkFragment(fragment).keys) {
    keys += static_cast<char>(key.code);
  }
  return keys.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* lokatrix_link_problem(const char* fragment) {
  static std::string problem;
  problem = lokatrix::ReadLinkFragment(fragment).problem;
  return problem.c_str();
}

namespace lokatrix {

WebPage::WebPage() {
  std::uint8_t rgb[48];
  for (std::size_t colour = 0; colour < kPalette.size(); ++colour) {
    rgb[3 * colour] = kPalette[colour].red;
    rgb[3 * colour + 1] = kPalette[colour].green;
    rgb[3 * colour + 2] = kPalette[colour].blue;
  }
  SetPagePalette(rgb);
}

void WebPage::CollectKeys(KeyBuffer& keys) {
  for (int key = TakePageKey(); key >= 0; key = TakePageKey()) {
    PushKey(keys, {static_cast<unsigned char>(key >> 8), static_cast<unsigned char>(key & 0xFF)});
  }
}

void WebPage::AwaitKey(Screen& screen) {
  CollectKeys(screen.keys);
  for (;;) {
    Present(screen);
    if (HasKey(screen.keys)) return;
    SleepUntilPageKey();
    CollectKeys(screen.keys);
  }
}

// The program has just blanked the whole picture, which is shown whole.
void WebPage::RestoreDisplay(const Screen& screen) {
  ShowPicture(screen, {0, 0, kScreenWidth, kScreenHeight});
}

void WebPage::Present(Screen& screen) {
  if (shown_once_ && presented_version_ == screen.picture_version) return;
  ShowPicture(screen, TakeChangedBox(screen));
  shown_once_ = true;
  presented_version_ = screen.picture_version;
}

void WebPage::ShowPicture(const Screen& screen, PixelBox box) {
  if (!IsEmpty(box)) PutPixels(screen.pixels.data(), box.left, box.top, box.right, box.bottom);
  ShowPanelText(PanelText(screen).c_str());
  std::string link = LinkFragmentOf(screen);
  if (link != shown_link_) {
    ShowCalculationLink(link.c_str());
    shown_link_ = std::move(link);
  }
}

void ReportProgramEnded() { ShowProgramEnded(); }

}  // namespace lokatrix
