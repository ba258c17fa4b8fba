// Cold start to first paint of the home page: from spawning quorix-desktop to the
// page's first contentful paint, on the wall clock. Run under a display and a session
// bus (make bench provides both). Prints the median of several launches.
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { startProcess } from '../lib/process.mjs';

const desktop = process.env.QUORIX_DESKTOP ?? 'build/native/shell/quorix-desktop';
const runs = Number(process.env.RUNS ?? 7);
const paint = `
  const entry = () => performance.getEntriesByName('first-contentful-paint')[0];
  for (let i = 0; i < 100 && !entry(); ++i) await new Promise((r) => setTimeout(r, 20));
  return { fcp: entry() ? performance.timeOrigin + entry().startTime : null,
           load: performance.timeOrigin + performance.getEntriesByType('navigation')[0].loadEventEnd };
`;

const times = [];
for (let i = 0; i < runs; ++i) {
  // A fresh profile each time: nothing cached from the previous launch.
  const home = mkdtempSync(path.join(tmpdir(), 'quorix-bench-'));
  const started = performance.timeOrigin + performance.now();
  const app = startProcess(desktop, [], {
    env: { ...process.env, QUORIX_PROBE: '1', QUORIX_PROBE_EVAL: paint, XDG_DATA_HOME: home, XDG_CACHE_HOME: home },
  });
  const line = await app.waitForLine('probe: eval', 30000);
  const { fcp, load } = JSON.parse(line.replace(/^.*probe: eval /, ''));
  times.push({ fcp: fcp ? fcp - started : NaN, load: load - started });
  app.child.kill('SIGTERM');
  await app.exited;
  rmSync(home, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
}
const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
console.log(`cold start, ${runs} launches: first contentful paint median ${median(times.map((t) => t.fcp)).toFixed(0)} ms, ` +
  `load event median ${median(times.map((t) => t.load)).toFixed(0)} ms`);
console.log(`executable ${statSync(desktop).size} bytes`);
