# SPDX-License-Identifier: GPL-2.0-or-later
"""What the drivers that speak WebDriver through Selenium share."""

import io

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

    def resize(self, window):
        """Sizes the window so that its viewport is window, in CSS pixels."""
        self.driver.set_window_size(*window)
        inner = self.viewport()
        if inner != list(window):
            self.driver.set_window_size(2 * window[0] - inner[0], 2 * window[1] - inner[1])
