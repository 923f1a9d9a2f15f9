// The web app as a player installs it, in Debian's headless Chromium: its manifest, its
// icons, the page's silence about installing until the browser offers it, a mission played
// with the network gone, and a new build taking the old one's place. Fails (never hangs)
// within the time limit.
//
//   node offline.mjs SITE_DIR
// CHROMIUM names the browser (default: chromium on PATH); WEB_TEST_TIMEOUT the limit in s.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { decodePng } from './png.mjs';
import { browserTest, findChromium } from './harness.mjs';
import { serve } from './serve.mjs';

const [site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node offline.mjs SITE_DIR');
  process.exit(2);
}
const { check, run } = browserTest('offline test');

const debugState = () => JSON.parse(Module.ccall('engine_debug_state', 'string', [], []));

async function main() {
  // A copy of the site, so a new build can be made of it below.
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'deadtown-site-'));
  fs.cpSync(path.resolve(site), copy, { recursive: true });
  const server = await serve(copy, '127.0.0.1', 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const url = `${origin}/index.html?--scene=3&--seed=7`;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    timeout: 60000,
    args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
  });
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const errors = [];
    const open = async () => {
      const page = await context.newPage();
      page.setDefaultTimeout(60000);
      page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
      page.on('pageerror', (e) => errors.push(String(e)));
      await page.goto(url, { waitUntil: 'load' });
      return page;
    };
    const started = (page) => page.waitForFunction(() => {
      if (!window.Module || !Module.calledRun) return false;
      return JSON.parse(Module.ccall('engine_debug_state', 'string', [], [])).frame > 10;
    }, null, { timeout: 90000, polling: 100 });
    const cacheNames = (page) => page.evaluate(() => caches.keys());
    const built = (text) => /const BUILD = '([^']+)'/.exec(text)[1];

    let page = await open();
    await started(page);
    const version = built(fs.readFileSync(path.join(copy, 'sw.js'), 'utf8'));
    const controlled = await page.waitForFunction(() => navigator.serviceWorker.controller &&
      navigator.serviceWorker.controller.state === 'activated', null, { polling: 100, timeout: 60000 }).then(() => true, () => false);
    check(controlled, 'the service worker is active and looks after the page from its first visit');
    const kept = await page.evaluate(async (name) => {
      const cache = await caches.open(name);
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    }, `deadtown-${version}`);
    check(['/index.html', '/deadtown.js', '/deadtown.wasm', '/deadtown.data', '/manifest.webmanifest'].every((f) => kept.includes(f)),
      `the first visit keeps every file of build ${version} (${kept.join(', ')})`);

    // The manifest as Chromium reads it, and every icon it names.
    const cdp = await context.newCDPSession(page);
    const app = await cdp.send('Page.getAppManifest');
    check(app.errors.length === 0 && app.url === `${origin}/manifest.webmanifest`,
      `Chromium reads the manifest without errors (${app.errors.map((e) => e.message).join('; ') || 'none'})`);
    const manifest = JSON.parse(app.data);
    check(manifest.name === 'Dead Town' && manifest.display === 'fullscreen' && manifest.orientation === 'landscape' &&
      /^#[0-9a-f]{6}$/.test(manifest.theme_color), `it names the game, full screen, landscape and a theme colour ${manifest.theme_color}`);
    const icons = [];
    for (const icon of manifest.icons) {
      const res = await fetch(new URL(icon.src, app.url));
      const img = res.ok ? decodePng(Buffer.from(await res.arrayBuffer())) : null;
      icons.push(img && `${img.width}x${img.height}` === icon.sizes ? icon.sizes : `${icon.src} broken`);
    }
    check(icons.length >= 2 && icons.every((i) => !i.includes('broken')) && icons.includes('512x512'),
      `every icon it names is a PNG of its stated size (${icons.join(', ')})`);

    // Not a word about installing until the browser offers it; then a button that asks it.
    const installText = () => page.evaluate(() => /install/i.test(document.body.innerText));
    check(!(await installText()), 'the page says nothing about installing while the browser offers nothing');
    await page.evaluate(() => {
      const offer = new Event('beforeinstallprompt', { cancelable: true });
      offer.prompt = () => { window.installAsked = true; return Promise.resolve(); };
      window.dispatchEvent(offer);
    });
    const offered = await installText();
    await page.click('#install');
    check(offered && await page.evaluate(() => window.installAsked === true) && !(await installText()),
      'when the browser offers it, one button asks the browser to install, then goes');

    // No network: the page comes back from the kept files and a mission plays.
    await context.setOffline(true);
    const offline = await page.evaluate(() => (navigator.onLine ? 'online' : 'offline'));
    await page.reload({ waitUntil: 'load' });
    await started(page);
    let s = await page.evaluate(debugState);
    check(offline === 'offline' && s.scene === 3, `offline (the browser says ${offline}), the page reloads and mission 1 starts (scene ${s.scene})`);
    // Return closes the mission's opening dialog; then the right arrow walks the survivor.
    await page.waitForFunction(() => JSON.parse(Module.ccall('engine_debug_state', 'string', [], []))
      .objects.some((o) => o.name === 'btnOK' && o.rect), null, { polling: 100, timeout: 60000 }).catch(() => {});
    await page.focus('#canvas');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !JSON.parse(Module.ccall('engine_debug_state', 'string', [], []))
      .objects.some((o) => o.name === 'btnOK'), null, { polling: 100, timeout: 30000 }).catch(() => {});
    s = await page.evaluate(debugState);
    const before = s.objects.find((o) => o.name === 'Player');
    await page.keyboard.down('ArrowRight');
    const frame = s.frame;
    await page.waitForFunction((f) => JSON.parse(Module.ccall('engine_debug_state', 'string', [], [])).frame >= f + 60, frame, { polling: 50 });
    await page.keyboard.up('ArrowRight');
    const after = (await page.evaluate(debugState)).objects.find((o) => o.name === 'Player');
    check(before && after && after.x - before.x > 0.5, `offline, the arrow key walks the survivor right (x ${before && before.x.toFixed(2)} -> ${after && after.x.toFixed(2)})`);
    await context.setOffline(false);

    // A new build: its service worker fills a cache of its own, takes over once the old
    // build's page is closed, and the old build's cache is gone.
    const next = `${version}-next`;
    const sw = path.join(copy, 'sw.js');
    fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(`const BUILD = '${version}'`, `const BUILD = '${next}'`));
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => !!r.waiting), null, { polling: 100, timeout: 60000 });
    await page.close();
    // The old build lets go once its last page has gone: look now and then, from a page
    // that plays nothing (a picture of the site), so the game does not load each time.
    let names = [];
    for (let i = 0; i < 40; i++) {
      await new Promise((r) => setTimeout(r, 250));
      const peek = await context.newPage();
      await peek.goto(`${origin}/icons/deadtown-192.png`);
      names = await cacheNames(peek);
      await peek.close();
      if (names.length === 1 && names[0] === `deadtown-${next}`) break;
    }
    page = await open();
    await started(page);
    const now = await page.evaluate(() => fetch('sw.js').then((r) => r.text()));
    check(names.length === 1 && names[0] === `deadtown-${next}` && built(now) === next,
      `a new build replaces the kept files once the old build's page is closed (caches: ${names.join(', ')})`);

    check(errors.length === 0, `no errors in the console${errors.length ? ': ' + errors.join(' | ') : ''}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

run(main);
