// What every browser test shares: Debian's Chromium, a time limit that fails the run instead of
// letting it hang, one line per check, and one verdict at the end.
import { execFileSync } from 'node:child_process';

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('no chromium on PATH (Debian package chromium; or set CHROMIUM)');
  }
}

// Starts the clock of the test called `name` (WEB_TEST_TIMEOUT seconds, 240 unless set).
// `check` prints one check and keeps its failure; `run(main)` ends the process with the verdict.
export function browserTest(name) {
  const limit = Number(process.env.WEB_TEST_TIMEOUT || 240);
  const killer = setTimeout(() => {
    console.error(`${name}: FAILED: not done after ${limit} s`);
    process.exit(1);
  }, limit * 1000);
  const failures = [];
  const check = (ok, what) => {
    console.log(`${name}: ${ok ? 'ok' : 'FAILED'}: ${what}`);
    if (!ok) failures.push(what);
  };
  const run = (main) => main().then(() => {
    clearTimeout(killer);
    if (failures.length) {
      console.error(`${name}: ${failures.length} check(s) failed`);
      process.exit(1);
    }
    console.log(`${name}: every check passed`);
  }, (err) => {
    console.error(`${name}: FAILED: ${err.stack || err}`);
    process.exit(1);
  });
  return { check, run };
}
