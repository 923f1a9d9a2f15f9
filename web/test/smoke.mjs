// Plays the browser build the way a phone does, in Debian's headless Chromium: a phone-sized
// landscape screen with touch, the on-screen joystick and fire button driven by real touch
// events, the progress store kept across a reload, and a portrait look. Fails (never hangs)
// within the time limit.
//
//   node smoke.mjs SITE_DIR SCREENSHOT_DIR
// CHROMIUM names the browser (default: chromium on PATH); WEB_TEST_TIMEOUT the limit in s.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';
import { colourCount, decodePng } from './png.mjs';
import { browserTest, findChromium } from './harness.mjs';
import { serve } from './serve.mjs';

const [site, shots] = process.argv.slice(2);
if (!site || !shots) {
  console.error('usage: node smoke.mjs SITE_DIR SCREENSHOT_DIR');
  process.exit(2);
}
const { check, run } = browserTest('web test');

// IndexedDB belongs to the origin, so the reload below comes back to this same server.
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function main() {
  fs.mkdirSync(shots, { recursive: true });
  const server = await serve(path.resolve(site), '127.0.0.1', 0);
  // A link cannot move the store: the --data-dir here is left out, so the store check below
  // also shows that.
  const url = `http://127.0.0.1:${server.address().port}/index.html?--scene=3&--seed=7&--data-dir=/tmp`;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    timeout: 60000,
    args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
  });
  try {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    page.setDefaultTimeout(60000);
    const errors = [];
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(String(e)));

    const state = () => page.evaluate(() => JSON.parse(Module.ccall('engine_debug_state', 'string', [], [])));
    const started = async (frames) => {
      await page.waitForFunction((n) => {
        if (!window.Module || !Module.calledRun) return false;
        const s = JSON.parse(Module.ccall('engine_debug_state', 'string', [], []));
        return s.frame > n;
      }, frames, { timeout: 90000, polling: 100 });
    };
    const waitFrames = async (n) => {
      const start = (await state()).frame;
      await page.waitForFunction((f) => JSON.parse(Module.ccall('engine_debug_state', 'string', [], [])).frame >= f, start + n, { polling: 50 });
    };
    const shot = async (name) => {
      const file = path.join(shots, name);
      await page.screenshot({ path: file });
      const img = decodePng(fs.readFileSync(file));
      return { file, img, colours: colourCount(img) };
    };

    const t0 = Date.now();
    await page.goto(url, { waitUntil: 'load' });
    await started(30);
    console.log(`web test: the game runs, ${((Date.now() - t0) / 1000).toFixed(1)} s after the page was asked for`);

    let s = await state();
    check(s.scene === 3, `the page opened the scene asked for in its address (scene ${s.scene})`);
    const a = await shot('web-landscape.png');
    check(a.img.width === 844 * 3 && a.colours > 20, `a phone screen in landscape shows the game (${a.img.width} x ${a.img.height}, ${a.colours} colours) in ${a.file}`);
    // The interface (and with it every rectangle the game reports) has every device pixel; the
    // world's canvas one pixel per CSS pixel, which the browser scales up.
    const density = (id) => page.evaluate((i) => { const c = document.getElementById(i); return c.width / c.clientWidth; }, id);
    const scale = await density('interface');
    check(Math.abs(scale - 3) < 0.01, `the interface uses every device pixel (${scale} per CSS pixel)`);
    const worldScale = await density('canvas');
    check(Math.abs(worldScale - 1) < 0.01, `the world's canvas has one pixel per CSS pixel (${worldScale})`);
    check(await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).touchAction === 'none'), 'the browser\'s own touch gestures are off on the canvas');
    const audioBefore = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);

    const find = (st, name) => st.objects.find((o) => o.name === name);
    const centre = (o) => ({ x: (o.rect[0] + o.rect[2] / 2) / scale, y: (o.rect[1] + o.rect[3] / 2) / scale });
    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 })) });
    const tap = async (o) => {
      await touch('touchStart', [centre(o)]);
      await waitFrames(3);
      await touch('touchEnd', []);
      await waitFrames(10);
    };

    // A mission opens with what it asks of the player, a second of game time in: wait for
    // the dialog (a fast start looks before it is up), then tap OK, as a player would.
    await page.waitForFunction(() => JSON.parse(Module.ccall('engine_debug_state', 'string', [], []))
      .objects.some((o) => o.name === 'btnOK' && o.rect), null, { polling: 100, timeout: 60000 }).catch(() => {});
    s = await state();
    const ok = find(s, 'btnOK');
    check(ok && ok.rect, 'the mission opens with its dialog and its OK button');
    if (ok && ok.rect) {
      await sleep(500);  // a dialog takes no press in its first 0.35 s
      await tap(ok);
      const closed = await page.waitForFunction(() => !JSON.parse(Module.ccall('engine_debug_state', 'string', [], []))
        .objects.some((o) => o.name === 'btnOK'), null, { polling: 100, timeout: 60000 }).then(() => true, () => false);
      check(closed, 'a tap on OK closes the mission\'s opening dialog');
      await waitFrames(10);
      s = await state();
    }

    // Push the joystick right and hold it for a second.
    const stick = find(s, 'Joystick');
    const before = find(s, 'Player');
    check(stick && stick.rect && before, 'the joystick and the survivor are there');
    if (stick && stick.rect && before) {
      const c = centre(stick), reach = stick.rect[2] / scale / 2;
      await touch('touchStart', [c]);
      for (let i = 1; i <= 10; i++) { await touch('touchMove', [{ x: c.x + (reach * i) / 10, y: c.y }]); await sleep(16); }
      await waitFrames(60);
      s = await state();
      const held = find(s, 'Player');
      await touch('touchEnd', []);
      check(held.x - before.x > 0.5 && Math.abs(held.y - before.y) < Math.abs(held.x - before.x),
        `a drag on the joystick walks the survivor right (x ${before.x.toFixed(2)} -> ${held.x.toFixed(2)}, y ${before.y.toFixed(2)} -> ${held.y.toFixed(2)})`);
      await waitFrames(30);
      s = await state();
    }
    const audioAfter = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    check(audioAfter === 'running', `sound is running after the first touch (audio ${audioBefore} -> ${audioAfter})`);

    // Tap fire: one cartridge less in the magazine shown on the screen.
    const ammo = (st) => { for (const t of st.texts) { const m = /^(\d+)\/(\d+)/.exec(t); if (m) return Number(m[1]); } return null; };
    const fire = find(s, 'btnFire');
    const shotsBefore = ammo(s);
    check(fire && fire.rect && shotsBefore !== null, `the fire button and the magazine readout are there (${shotsBefore})`);
    if (fire && fire.rect && shotsBefore !== null) {
      await tap(fire);
      s = await state();
      check(ammo(s) === shotsBefore - 1, `a tap on fire spends one cartridge (${shotsBefore} -> ${ammo(s)})`);
    }
    const t = await shot('web-after-touch.png');
    check(t.colours > 20, `the game still draws after the touches (${t.colours} colours) in ${t.file}`);

    // The store lasts: a value written now is there after a reload.
    const mark = 1000 + (Date.now() % 9000);
    await page.evaluate((v) => Module.ccall('engine_debug_set_pref', null, ['string', 'number'], ['WEB_TEST_MARK', v]), mark);
    await page.waitForFunction(() => !Module.storeCopyBusy && Module.storeCopies > 0, null, { polling: 50, timeout: 60000 });
    const kept = (await state()).prefs;
    await page.reload({ waitUntil: 'load' });
    await started(10);
    s = await state();
    check(s.prefs.WEB_TEST_MARK === mark, `a value written to the store is there after a reload, the link's --data-dir left out (${mark} -> ${s.prefs.WEB_TEST_MARK})`);
    const lost = Object.keys(kept).filter((k) => k !== 'WEB_TEST_MARK' && !(k in s.prefs));
    check(lost.length === 0, `every key of the store survives the reload (${Object.keys(kept).join(', ')})`);

    // Turned upright, the game fills the new shape.
    await page.setViewportSize({ width: 390, height: 844 });
    await waitFrames(30);
    const p = await shot('web-portrait.png');
    check(p.img.width === 390 * 3 && p.img.height === 844 * 3 && p.colours > 20, `a phone screen in portrait shows the game (${p.img.width} x ${p.img.height}, ${p.colours} colours) in ${p.file}`);
    const sizes = await page.evaluate(() => ['interface', 'canvas'].map((i) => { const c = document.getElementById(i); return [c.width, c.height]; }));
    check(sizes[0][0] === 390 * 3 && sizes[0][1] === 844 * 3 && sizes[1][0] === 390 && sizes[1][1] === 844,
      `both canvases follow the screen when it turns (interface ${sizes[0].join(' x ')}, world ${sizes[1].join(' x ')})`);

    check(errors.length === 0, `no errors in the console${errors.length ? ': ' + errors.join(' | ') : ''}`);
  } finally {
    await browser.close();
    server.close();
  }
}

run(main);
