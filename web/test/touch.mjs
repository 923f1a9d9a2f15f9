// Every button a finger presses is large enough for one on the phones people hold, sideways
// and upright, in Debian's headless Chromium: the main menu and its settings and controls,
// every page of mission selection (the missions and the endless night: the browser keeps no
// folder of the player's own maps), the endless night's map choice, the shop and its dialog,
// and a mission with its opening dialog, its on-screen controls and its pause menu. Each widget the game says takes a
// press now is checked at least 44 CSS pixels each way and wholly on the screen, at six phone
// shapes with 3 device pixels to the CSS pixel. Fails (never hangs) within the time limit.
//
//   node touch.mjs SITE_DIR [SCREENSHOT_DIR]
// CHROMIUM names the browser (default: chromium on PATH); WEB_TEST_TIMEOUT the limit in s.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';
import { browserTest, findChromium } from './harness.mjs';
import { serve } from './serve.mjs';

const [site, shots] = process.argv.slice(2);
if (!site) {
  console.error('usage: node touch.mjs SITE_DIR [SCREENSHOT_DIR]');
  process.exit(2);
}
const { check, run } = browserTest('touch test');

const kLeast = 44;
// Sideways: a 19.5:9 phone and two 20:9 ones of 1080 device pixels; then upright, down to 360
// CSS pixels across, the narrowest phones in use. Pictures are kept of the first sideways and
// the first upright one.
const kPhones = [[844, 390], [915, 412], [740, 360], [390, 844], [412, 915], [360, 740]];
const pictured = new Set(['844x390', '390x844']);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function main() {
  if (shots) fs.mkdirSync(shots, { recursive: true });
  const server = await serve(path.resolve(site), '127.0.0.1', 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    timeout: 60000,
    args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
  });
  try {
    const [w0, h0] = kPhones[0];
    const context = await browser.newContext({ viewport: { width: w0, height: h0 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    page.setDefaultTimeout(60000);
    const errors = [];
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(String(e)));

    const state = () => page.evaluate(() => JSON.parse(Module.ccall('engine_debug_state', 'string', [], [])));
    const frameNow = async () => (await state()).frame;
    const waitFrames = async (n) => {
      const start = await frameNow();
      await page.waitForFunction((f) => JSON.parse(Module.ccall('engine_debug_state', 'string', [], [])).frame >= f, start + n, { polling: 50 });
    };
    const open = async (scene) => {
      await page.goto(`${origin}/index.html?--scene=${scene}&--seed=7`, { waitUntil: 'load' });
      await page.waitForFunction(() => window.Module && Module.calledRun &&
        JSON.parse(Module.ccall('engine_debug_state', 'string', [], [])).frame > 5, null, { timeout: 90000, polling: 100 });
    };
    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 })) });
    // Device pixels per CSS pixel of the interface's canvas, whose pixels the game's rectangles are in.
    const perCss = () => page.evaluate(() => { const c = document.getElementById('interface'); return c.width / c.clientWidth; });
    const waitFor = (name) => page.waitForFunction((n) => JSON.parse(Module.ccall('engine_debug_state', 'string', [], []))
      .objects.some((o) => o.name === n && o.widget), name, { polling: 100, timeout: 30000 }).catch(() => {});
    const shows = (test) => page.waitForFunction((t) => {
      const st = JSON.parse(Module.ccall('engine_debug_state', 'string', [], []));
      return st.objects.some((o) => o.name === t && o.widget) || st.texts.includes(t);
    }, test, { polling: 50, timeout: 5000 }).then(() => true, () => false);
    // Taps the named widget where it is now, once, as a finger would; `shown` (a widget's name or
    // a text) is on the screen soon after.
    const tap = async (name, shown) => {
      await waitFor(name);
      const o = (await state()).objects.find((x) => x.name === name && x.widget);
      check(!!o, `${name} is there to tap`);
      if (!o) return;
      const scale = await perCss();
      const at = { x: (o.rect[0] + o.rect[2] / 2) / scale, y: (o.rect[1] + o.rect[3] / 2) / scale };
      await touch('touchStart', [at]);
      await waitFrames(3);
      await touch('touchEnd', []);
      // Every tap here opens another screen or closes a dialog, which takes its time in real
      // seconds: wait for what it shows, however few frames the browser draws meanwhile.
      check(await shows(shown), `a tap on ${name} shows ${shown}`);
    };

    // Every widget that takes a press now, at every shape.
    const checkEveryShape = async (where, least) => {
      for (const [w, h] of kPhones) {
        await page.setViewportSize({ width: w, height: h });
        await page.waitForFunction(([cw, ch]) => { const c = document.getElementById('interface'); return c.clientWidth === cw && c.clientHeight === ch && c.width > cw; }, [w, h], { polling: 50 });
        // The new shape is laid out a frame later; a dialog pops in within 0.2 s.
        await waitFrames(4);
        await sleep(250);
        const scale = await perCss();
        const s = await state();
        const widgets = s.objects.filter((o) => o.widget && o.rect);
        const bad = [];
        let smallest = Infinity;
        for (const o of widgets) {
          const [x, y, rw, rh] = o.rect.map((v) => v / scale);
          smallest = Math.min(smallest, rw, rh);
          const problems = [];
          if (rw < kLeast - 0.01 || rh < kLeast - 0.01) problems.push(`${rw.toFixed(1)} x ${rh.toFixed(1)} CSS px`);
          if (x < -0.5 || y < -0.5 || x + rw > w + 0.5 || y + rh > h + 0.5) problems.push(`off the screen at ${x.toFixed(1)}, ${y.toFixed(1)}`);
          if (problems.length) bad.push(`${o.name} ${problems.join(', ')}`);
        }
        check(widgets.length >= least && bad.length === 0,
          `${where} at ${w}x${h}: ${widgets.length} widgets, the smallest side ${smallest.toFixed(1)} CSS px${bad.length ? '; too small or cut off: ' + bad.join('; ') : ''}`);
        if (shots && pictured.has(`${w}x${h}`)) await page.screenshot({ path: path.join(shots, `touch-${where.replace(/[^a-z0-9]+/gi, '-')}-${w}x${h}.png`) });
      }
    };

    await open(0);
    await checkEveryShape('the main menu', 3);
    await tap('btnSetting', 'btnControls');
    await checkEveryShape('the settings', 5);
    await tap('btnControls', 'btnReset');
    await checkEveryShape('the controls screen', 20);

    // Mission 1 finished (in the store the page keeps) opens the endless night.
    await page.evaluate(() => {
      Module.ccall('engine_debug_set_pref', null, ['string', 'number'], ['STAR_MISSION_1', 3]);
      Module.ccall('engine_debug_set_pref', null, ['string', 'number'], ['UNLOCK_MISSION_2', 1]);
    });
    await page.waitForFunction(() => !Module.storeCopyBusy && Module.storeCopies > 0, null, { polling: 50, timeout: 60000 });
    await open(1);
    check((await state()).texts.includes('1 / 2'), 'mission selection has two pages: the missions and the endless night');
    await checkEveryShape('the missions', 3);
    await tap('btnNextPage', '2 / 2');
    await checkEveryShape('the endless night', 2);
    await open(12);
    await checkEveryShape('the endless map choice', 6);

    await open(2);
    await checkEveryShape('the shop', 5);
    await tap('Shotgun', 'WarningDialogOK');
    await checkEveryShape('the shop\'s dialog', 1);

    await open(3);
    await waitFor('btnOK');
    await checkEveryShape('the mission\'s opening dialog', 1);
    await tap('btnOK', 'btnFire');
    await checkEveryShape('the mission', 5);
    await tap('btnPause', 'btnResume');
    await checkEveryShape('the pause menu', 3);
    await tap('btnSettings', 'btnBG_Music');
    await checkEveryShape('the mission\'s settings', 5);

    check(errors.length === 0, `no errors in the console${errors.length ? ': ' + errors.join(' | ') : ''}`);
  } finally {
    await browser.close();
    server.close();
  }
}

run(main);
