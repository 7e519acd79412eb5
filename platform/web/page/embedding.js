// SPDX-License-Identifier: GPL-2.0-or-later
// The page inside another page's frame, as a course page embeds it: full
// screen works only where the frame allows it (allow="fullscreen"), and where
// it does not, the button says so instead of doing nothing.
'use strict';

(function () {
  if (document.fullscreenEnabled !== false) return;
  const button = document.getElementById('full-screen');
  button.disabled = true;
  button.textContent = 'Teljes képernyő: a beágyazó oldal nem engedi';
  button.title = 'A beágyazó oldal keretéből hiányzik az allow="fullscreen".';
})();
