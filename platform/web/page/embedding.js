// SPDX-License-Identifier: GPL-2.0-or-later
// The page inside another page's frame, as a course page embeds it: full
// screen works only where the frame allows it (allow="fullscreen"). There the
// button says so plainly, instead of doing nothing or being left out as it is
// where a browser has no full screen at all.
'use strict';

(function () {
  if (window.self === window.top) return;
  // After page.js has set up its buttons.
  document.addEventListener('DOMContentLoaded', () => {
    if (document.fullscreenEnabled !== false) return;
    const button = document.getElementById('full-screen');
    button.hidden = false;
    button.disabled = true;
    button.textContent = 'Teljes képernyő: a beágyazó oldal nem engedi';
    button.title = 'A beágyazó oldal keretéből hiányzik az allow="fullscreen".';
  });
})();
