// SPDX-License-Identifier: GPL-2.0-or-later
// The steps ("Levezetés") and the printout. Once a result is shown, the text
// view shows the steps of its calculation under the panel, and the copy for
// screen readers holds them too, outside its live region, so that they are
// read when asked for and not aloud at once. "Nyomtatás", and the browser's
// own printing alike, print one A4 page (page.css): the screen as it is now
// in print colours, 16 cm wide, as the program draws it
// (lokatrix_print_picture), under it the spatial view as it is turned, in
// print colours ("Térbeli nézet", lokatrix_view_print), then the lengths,
// the result and the steps as text. page.js calls the functions returned here.
'use strict';

window.lokatrixPrint = (function () {
  // Each screen pixel prints as a block of this many pixels, 16 cm wide at
  // 304.8 dpi, as lokatrix-script's handouts at --scale=3.
  const kPrintScale = 3;
  const kWidth = 640 * kPrintScale;
  const kHeight = 480 * kPrintScale;
  // The view's picture, 8 cm wide at 304.8 dpi.
  const kViewWidth = 960;
  const kViewHeight = 720;

  const printButton = document.getElementById('print-button');
  const printout = document.getElementById('printout');
  const stepsView = document.getElementById('steps-view');
  const stepsLines = document.getElementById('steps-lines');
  const spokenSteps = document.getElementById('spoken-steps');
  const spokenStepsLines = document.getElementById('spoken-steps-lines');
  const textLines = document.getElementById('text-lines');
  const picture = document.getElementById('print-picture');
  const viewPicture = document.getElementById('print-view-picture');
  const printLengths = document.getElementById('print-lengths');
  const printResult = document.getElementById('print-result');
  const printSteps = document.getElementById('print-steps');
  const printStepsLines = document.getElementById('print-steps-lines');

  // What the tests read: the steps shown, and how often the printout was
  // made and with the program's picture and the view's, and the view's turn
  // as printed: yaw, pitch and zoom.
  const state = { steps: '', printouts: 0, pictures: 0, views: 0, viewAngles: null };
  let program = null;
  // The result's rows as the program gives them, none while none is shown.
  let resultLines = [];

  // A paragraph a line, so that a screen reader moves through the steps line
  // by line.
  function fillLines(holder, lines) {
    holder.replaceChildren(...lines.map((line) => {
      const paragraph = document.createElement('p');
      paragraph.textContent = line;
      return paragraph;
    }));
  }

  // The rows and the steps of the result on the screen, or '' for both
  // when none is shown.
  function showResult(result, text) {
    resultLines = result === '' ? [] : result.replace(/\n$/, '').split('\n');
    state.steps = text;
    const lines = text === '' ? [] : text.replace(/\n$/, '').split('\n');
    for (const [section, holder] of [[stepsView, stepsLines], [spokenSteps, spokenStepsLines],
      [printSteps, printStepsLines]]) {
      fillLines(holder, lines);
      section.hidden = lines.length === 0;
    }
  }

  // The running program, or null once it has ended or failed: nothing is
  // printed then.
  function attach(module) {
    program = module;
    printButton.disabled = module === null;
  }

  // The panel's lines as the text view shows them, without the mark where
  // the next character goes.
  function panelLines() {
    return Array.from(textLines.children, (line) => line.textContent.replace('_', ' ').trim())
        .filter((line) => line !== '');
  }

  // The lengths typed so far, and the result: its heading with the
  // coordinates, or the invalid-data message.
  function fillText() {
    printLengths.textContent = panelLines()
        .filter((line) => /^(AC|BC|OC|PA|PB|PC) =/.test(line)).join('; ');
    const result = resultLines;
    printResult.textContent = result.length === 0 ? '' :
        result[0] + (result.length > 1 ? ': ' + result.slice(1).join('; ') : '');
  }

  function fillPicture() {
    if (program === null) return;
    const at = program._lokatrix_print_picture(kPrintScale);
    if (at === 0) return;
    // The program's memory as it is after the call, which may have grown it.
    const pixels = new Uint8ClampedArray(program.HEAPU8.buffer, at, kWidth * kHeight * 4);
    picture.getContext('2d', { alpha: false }).putImageData(
        new ImageData(pixels, kWidth, kHeight), 0, 0);
    ++state.pictures;
  }

  // The view as it is turned now, drawn anew at the printout's size.
  function fillView() {
    const at = program._lokatrix_view_print(kViewWidth, kViewHeight);
    const pixels = new Uint8ClampedArray(program.HEAPU8.buffer, at, kViewWidth * kViewHeight * 4);
    viewPicture.getContext('2d', { alpha: false }).putImageData(
        new ImageData(pixels, kViewWidth, kViewHeight), 0, 0);
    const angles = new Float64Array(program.HEAPU8.buffer, program._lokatrix_view_print_angles(), 3);
    state.viewAngles = Array.from(angles);
    ++state.views;
  }

  // Made whenever the page is printed, from the button or by the browser.
  // Once the program has ended (or failed) there is no calculation to
  // print, and the page says so instead (page.css).
  function preparePrintout() {
    printout.classList.toggle('ended', program === null);
    if (program !== null) {
      fillPicture();
      fillView();
      fillText();
    }
    ++state.printouts;
  }

  window.addEventListener('beforeprint', preparePrintout);
  // The keys go back to the program, not to the button.
  printButton.addEventListener('click', () => {
    window.print();
    document.getElementById('screen').focus({ preventScroll: true });
  });

  return { state, showResult, attach };
})();
