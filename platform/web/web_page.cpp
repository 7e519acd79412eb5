// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/web_page.h"

#include <emscripten.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/web/browser_keys.h"
#include "platform/web/link_fragment.h"
#include "platform/web/panel_text.h"
#include "platform/web/print_picture.h"
#include "platform/web/view_page.h"
#include "solver/result_display.h"
#include "solver/steps_text.h"

// The page's side, in its script: Module.page holds the functions these call.

// The bodies are JavaScript.
// The space's size comes from the page, which sizes the canvas to it.
EM_JS(int, PictureSpaceWidth, (), { return Module.page.pictureSpace().width; });
EM_JS(int, PictureSpaceHeight, (), { return Module.page.pictureSpace().height; });
EM_JS(void, PlaceCanvas, (int left, int top, int width, int height, int whole, int scale),
      { Module.page.placeCanvas(left, top, width, height, whole != 0, scale); });
EM_JS(void, PutCanvasPixels,
      (const std::uint32_t* pixels, int width, int height, int left, int top, int right,
       int bottom),
      {
        Module.page.present(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width,
                            height, left, top, right, bottom);
      });
EM_JS(void, ShowPanelText, (const char* shown, const char* spoken),
      { Module.page.showPanelText(UTF8ToString(shown), UTF8ToString(spoken)); });
EM_JS(void, PutResult, (int shown, int invalid, const char* lines, const char* steps), {
  Module.page.showResult(shown != 0, invalid != 0, UTF8ToString(lines), UTF8ToString(steps));
});
EM_JS(int, TakePageKey, (), { return Module.page.takeKey(); });
EM_JS(void, ShowWaitingForKey, (), { Module.page.awaitKey(); });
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

// The screen in print colours for the page's printout, 640 x 480 times scale
// pixels in a canvas's byte order; nullptr before the first picture.
extern "C" EMSCRIPTEN_KEEPALIVE const lokatrix::Argb* lokatrix_print_picture(int scale) {
  return the_page != nullptr ? the_page->PrintedPicture(scale) : nullptr;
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

// The program has just blanked the whole picture, which is shown whole.
void WebPage::RestoreDisplay(const Screen& screen) {
  screen_ = &screen;
  ShowPicture(screen, {0, 0, kScreenWidth, kScreenHeight});
}

const Argb* WebPage::PrintedPicture(int scale) {
  if (screen_ == nullptr) return nullptr;
  printed_picture_ = PrintPicture(*screen_, scale);
  return printed_picture_.data();
}

void WebPage::ResultShown(const Screen&, const SolutionSteps& steps) {
  steps_text_ = StepsText(steps);
  invalid_ = !OutcomeOf(steps).has_value();
}

void WebPage::ScreenCleared(const Screen&) {
  entered_ = {};
  ShowCalculationInView(entered_);
}

void WebPage::LengthTaken(const Screen&, int index, float length) {
  if (index < 0 || index >= static_cast<int>(entered_.values.size())) return;
  entered_.values[index] = length;
  entered_.count = index + 1;
  ShowCalculationInView(entered_);
}

void WebPage::FitPicture(int width, int height) {
  space_width_ = std::max(width, 1);
  space_height_ = std::max(height, 1);
  const PicturePlacement placement = PlacePicture(space_width_, space_height_, Scaling::kFill);
  layout_ = LayOutPicture(placement);
  canvas_.assign(static_cast<std::size_t>(space_width_) * space_height_, 0xFF000000u);
  PlaceCanvas(placement.left, placement.top, placement.width, placement.height,
              placement.whole ? 1 : 0, placement.scale);
  // A canvas given a new size is black until the program first shows.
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
    const WindowPixels canvas{canvas_.data(), space_width_, space_height_, space_width_};
    DrawPicture(screen, palette_, layout_, box, canvas);
    const PixelBox drawn = WindowBoxOf(layout_, box);
    PutCanvasPixels(canvas_.data(), space_width_, space_height_, drawn.left, drawn.top, drawn.right,
                    drawn.bottom);
  }
  ShowPanelText(PanelText(screen).c_str(), SpokenPanelText(screen).c_str());
  std::string link = LinkFragmentOf(screen);
  if (link != shown_link_) {
    ShowCalculationLink(link.c_str());
    shown_link_ = std::move(link);
  }
  ShowResultAround(screen);
}

// The steps belong to the result as long as it is on the screen.
void WebPage::ShowResultAround(const Screen& screen) {
  const std::string lines = ResultPanelText(screen);
  const bool shown = !lines.empty();
  const std::string& steps = shown ? steps_text_ : std::string();
  std::string result = lines + '\0' + steps;
  if (result == shown_result_) return;
  shown_result_ = std::move(result);
  PutResult(shown ? 1 : 0, shown && invalid_ ? 1 : 0, lines.c_str(), steps.c_str());
}

void ReportWaitingForKey() { ShowWaitingForKey(); }

void ReportProgramEnded() { ShowProgramEnded(); }

}  // namespace lokatrix
