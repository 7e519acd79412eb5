# SPDX-License-Identifier: GPL-2.0-or-later
"""What the drivers that speak WebDriver through Selenium share."""

import io
import time

from PIL import Image


class SeleniumBrowser:
    """A browser behind a Selenium WebDriver, self.driver."""

    def open(self, url):
        self.driver.get(url)

    def run(self, script):
        return self.driver.execute_script(script)

    def click(self, element_id):
        self.driver.find_element('id', element_id).click()

    def screenshot(self):
        return Image.open(io.BytesIO(self.driver.get_screenshot_as_png())).convert('RGB')

    def viewport(self):
        return self.run('return [innerWidth, innerHeight]')

    def settled_viewport(self):
        """The viewport once a resize has taken effect: two reads 100 ms apart
        agree, within 5 s (a busy window system applies a size late)."""
        inner = self.viewport()
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            time.sleep(0.1)
            again = self.viewport()
            if again == inner:
                break
            inner = again
        return inner

    def resize(self, window):
        """Sizes the window so that its viewport is window, in CSS pixels:
        the frame around the viewport is measured and made up for."""
        outer = list(window)
        for _ in range(3):
            self.driver.set_window_size(*outer)
            inner = self.settled_viewport()
            if inner == list(window):
                return
            outer = [outer[0] + window[0] - inner[0], outer[1] + window[1] - inner[1]]
