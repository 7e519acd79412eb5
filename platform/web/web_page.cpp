// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/web_page.h"

#include <emscripten.h>

#include <string>

#include "platform/web/browser_keys.h"
#include "platform/web/link_fragment.h"
#include "platform/web/panel_text.h"

// The page's side, in its script: Module.page holds the functions these call.

// The bodies are JavaScript.
EM_JS(int, PictureSpaceWidth, (), { return Module.page.pictureSpace().width; });
EM_JS(int, PictureSpaceHeight, (), { return Module.page.pictureSpace().height; });
EM_JS(void, PlaceCanvas, (int left, int top, int width, int height, int whole, int scale), {
  Module.page.placeCanvas(left, top, width, height, whole !== 0, scale);
});
EM_JS(void, PutCanvasPixels,
      (const std::uint32_t* pixels, int width, int height, int left, int top, int right,
       int bottom),
      {
        Module.page.present(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4),
                            width, height, left, top, right, bottom);
      });
EM_JS(void, ShowPanelText, (const char* shown, const char* spoken),
      { Module.page.showPanelText(UTF8ToString(shown), UTF8ToString(spoken)); });
EM_JS(int, TakePageKey, (), { return Module.page.takeKey(); });
EM_ASYNC_JS(void, SleepUntilPageKey, (), { await Module.page.nextKey(); });
EM_JS(void, ShowProgramEnded, (), { Module.page.programEnded(); });
EM_JS(void, ShowCalculationLink, (const char* fragment),
      { Module.page.showCalculationLink(UTF8ToString(fragment)); });

namespace {

// The one page of this program, for the calls its script makes while the
// program waits for a key.
lokatrix::WebPage* the_page = nullptr;

}  // namespace

// What the page does with a keydown, for its keydown handler and its keypad:
// the action in bits 16 and up, and for a key of the program its code in
// bits 8-15 and its scan code in bits 0-7.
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

// The page's space for the picture has changed size, in device pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void lokatrix_fit_picture(int width, int height) {
  if (the_page != nullptr) the_page->FitPicture(width, height);
}

namespace lokatrix {

WebPage::WebPage() {
  the_page = this;
  FitPicture(PictureSpaceWidth(), PictureSpaceHeight());
}

WebPage::~WebPage() { the_page = nullptr; }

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
  screen_ = &screen;
  ShowPicture(screen, {0, 0, kScreenWidth, kScreenHeight});
}

void WebPage::FitPicture(int width, int height) {
  placement_ = PlacePicture(width, height, Scaling::kFill);
  PicturePlacement on_canvas = placement_;
  on_canvas.left = 0;
  on_canvas.top = 0;
  layout_ = LayOutPicture(on_canvas);
  canvas_.assign(static_cast<std::size_t>(on_canvas.width) * on_canvas.height, 0xFF000000u);
  PlaceCanvas(placement_.left, placement_.top, placement_.width, placement_.height,
              placement_.whole ? 1 : 0, placement_.scale);
  if (screen_ != nullptr) ShowPicture(*screen_, {0, 0, kScreenWidth, kScreenHeight});
}

void WebPage::Present(Screen& screen) {
  const bool first = screen_ == nullptr;
  if (!first && presented_version_ == screen.picture_version) return;
  const PixelBox changed = TakeChangedBox(screen);
  screen_ = &screen;
  ShowPicture(screen, first ? PixelBox{0, 0, kScreenWidth, kScreenHeight} : changed);
  presented_version_ = screen.picture_version;
}

void WebPage::ShowPicture(const Screen& screen, PixelBox box) {
  if (!IsEmpty(box)) {
    const WindowPixels canvas{canvas_.data(), placement_.width, placement_.height,
                              placement_.width};
    DrawPicture(screen, palette_, layout_, box, canvas);
    const PixelBox drawn = WindowBoxOf(layout_, box);
    PutCanvasPixels(canvas_.data(), placement_.width, placement_.height, drawn.left, drawn.top,
                    drawn.right, drawn.bottom);
  }
  ShowPanelText(PanelText(screen).c_str(), SpokenPanelText(screen).c_str());
  std::string link = LinkFragmentOf(screen);
  if (link != shown_link_) {
    ShowCalculationLink(link.c_str());
    shown_link_ = std::move(link);
  }
}

void ReportProgramEnded() { ShowProgramEnded(); }

}  // namespace lokatrix
