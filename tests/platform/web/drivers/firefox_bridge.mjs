// SPDX-License-Identifier: GPL-2.0-or-later
// Drives Debian's Firefox over WebDriver BiDi with puppeteer-core for
// drivers/firefox.py: one JSON command a line on standard input, one JSON
// answer a line on standard output ({"value": ...} or {"error": "..."}).
// The one argument, JSON, says how to start it.
import puppeteer from 'puppeteer-core';
import readline from 'node:readline';

const settings = JSON.parse(process.argv[2]);
const browser = await puppeteer.launch({
  browser: 'firefox',
  protocol: 'webDriverBiDi',
  executablePath: settings.executable,
  userDataDir: settings.profile,
  headless: true,
  // A real device pixel ratio, as a HiDPI screen or the zoom gives it.
  extraPrefsFirefox: { 'layout.css.devPixelsPerPx': String(settings.ratio) },
});
const page = (await browser.pages())[0] || await browser.newPage();
await page.setViewport({ width: settings.width, height: settings.height });

let errors = [];
page.on('console', (message) => {
  if (message.type() === 'error') errors.push(message.text());
});
page.on('pageerror', (error) => { errors.push('uncaught: ' + (error.message || error)); });

const commands = {
  async open({ url }) {
    await page.goto(url, { waitUntil: 'load' });
  },
  async run({ script }) {
    return await page.evaluate('(() => {' + script + '\n})()');
  },
  async press({ modifiers, key }) {
    for (const modifier of modifiers) await page.keyboard.down(modifier);
    await page.keyboard.down(key);
    await page.keyboard.up(key);
    for (const modifier of [...modifiers].reverse()) await page.keyboard.up(modifier);
  },
  async click({ id }) {
    await page.click('#' + id);
  },
  async screenshot() {
    return await page.screenshot({ encoding: 'base64' });
  },
  async resize({ width, height }) {
    await page.setViewport({ width, height });
  },
  async errors() {
    const taken = errors;
    errors = [];
    return taken;
  },
  async version() {
    return await browser.version();
  },
};

function answer(reply) {
  process.stdout.write(JSON.stringify(reply) + '\n');
}

answer({ value: 'started' });
const lines = readline.createInterface({ input: process.stdin });
for await (const line of lines) {
  const command = JSON.parse(line);
  if (command.do === 'quit') break;
  try {
    const value = await commands[command.do](command);
    answer({ value: value === undefined ? null : value });
  } catch (error) {
    answer({ error: String(error && error.stack || error) });
  }
}
await browser.close();
