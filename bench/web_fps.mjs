// Frames a second of the browser build in Debian's headless Chromium, as the phone test runs
// it: 844 x 390 CSS pixels, touch, mission 1 with its opening message answered. Counted
// from the game's own frame counter over a few seconds of wall time, at 3 device pixels per
// CSS pixel (the phone's) and at 1, with how idle the page's thread was meanwhile and what
// kept it busiest. Each figure on a line of its own, "name: value".
//
//   node bench/web_fps.mjs SITE_DIR [SECONDS]
// Needs web/test's node modules (scripts/test-web.sh installs them); CHROMIUM names the browser;
// WEB_FPS_SHOTS=DIR keeps the last frame of each run there.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../web/test/package.json'));
const { chromium } = require('playwright-core');
const { serve } = await import(path.join(here, '../web/test/serve.mjs'));
const { findChromium } = await import(path.join(here, '../web/test/harness.mjs'));

const [site, secondsArg] = process.argv.slice(2);
if (!site) {
  console.error('usage: node bench/web_fps.mjs SITE_DIR [SECONDS]');
  process.exit(2);
}
const seconds = Number(secondsArg || 5);
const killer = setTimeout(() => { console.error('web_fps: not done after 300 s'); process.exit(1); }, 300000);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const server = await serve(path.resolve(site), '127.0.0.1', 0);
const url = `http://127.0.0.1:${server.address().port}/index.html?--scene=3&--seed=7`;
const browser = await chromium.launch({
  executablePath: findChromium(),
  headless: true,
  args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
});
const state = (page) => page.evaluate(() => JSON.parse(Module.ccall('engine_debug_state', 'string', [], [])));

async function fps(scale) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.calledRun &&
    JSON.parse(Module.ccall('engine_debug_state', 'string', [], [])).objects.some((o) => o.name === 'btnOK' && o.rect),
  null, { polling: 100, timeout: 90000 });
  const ok = (await state(page)).objects.find((o) => o.name === 'btnOK');
  const cdp = await context.newCDPSession(page);
  const at = { x: (ok.rect[0] + ok.rect[2] / 2) / scale, y: (ok.rect[1] + ok.rect[3] / 2) / scale, id: 1, radiusX: 4, radiusY: 4, force: 1 };
  await sleep(500);  // a dialog takes no press in its first 0.35 s
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
  await sleep(100);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await sleep(2000);  // the dialog closes; the first frames of the mission settle
  const a = await state(page);
  // Frames counted under the dialog would measure another picture.
  if (a.objects.some((o) => o.name === 'btnOK')) throw new Error(`web_fps: the mission's opening dialog did not close at ${scale} device pixels per CSS pixel`);
  const pixels = await page.evaluate(() => ['canvas', 'interface'].map((id) => document.getElementById(id))
    .filter((c) => c).map((c) => `${c.id} ${c.width}x${c.height}`).join(', '));
  const t0 = Date.now();
  // Where the page's own thread spends the time: a thread mostly idle while frames are few
  // waits on the browser's drawing process (its GPU work and compositing).
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.start');
  await sleep(seconds * 1000);
  const { profile } = await cdp.send('Profiler.stop');
  const b = await state(page);
  const frames = ((b.frame - a.frame) * 1000) / (Date.now() - t0);
  const byId = new Map(profile.nodes.map((n) => [n.id, n.callFrame.functionName]));
  const spent = new Map();
  profile.samples.forEach((id, i) => {
    const name = byId.get(id);
    spent.set(name, (spent.get(name) || 0) + (profile.timeDeltas[i] || 0));
  });
  let total = 0;
  for (const v of spent.values()) total += v;
  const share = (name) => (total > 0 ? (100 * (spent.get(name) || 0)) / total : 0);
  const busiest = [...spent.entries()].filter(([k]) => k !== '(idle)' && k !== '(program)').sort((x, y) => y[1] - x[1])[0];
  if (process.env.WEB_FPS_SHOTS) await page.screenshot({ path: path.join(process.env.WEB_FPS_SHOTS, `dpr${scale}.png`) });
  await context.close();
  return { frames, pixels, idle: share('(idle)'), busiest: busiest ? `${busiest[0] || '(anonymous)'} ${((100 * busiest[1]) / total).toFixed(1)} %` : '' };
}

try {
  for (const scale of [3, 1]) {
    const r = await fps(scale);
    console.log(`web_fps_844x390_dpr${scale}: ${r.frames.toFixed(1)}`);
    console.log(`web_canvas_pixels_dpr${scale}: ${r.pixels}`);
    console.log(`web_page_thread_idle_dpr${scale}: ${r.idle.toFixed(0)} %`);
    console.log(`web_page_thread_busiest_dpr${scale}: ${r.busiest}`);
  }
  console.log('web_fps_goal: 60');
} finally {
  await browser.close();
  server.close();
  clearTimeout(killer);
}
