// Cold start to first paint of the home page: from spawning quorix-desktop to the
// page's first contentful paint, on the wall clock. Run under a display and a session
// bus (make bench provides both). Prints the median of several launches, and where the
// time goes: the shell's own phases (its probe timing lines) and the page's (navigation
// timing and the first paint), all in milliseconds from the spawn on the wall clock.
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { startProcess } from '../lib/process.mjs';

const desktop = process.env.QUORIX_DESKTOP ?? 'build/native/shell/quorix-desktop';
const runs = Number(process.env.RUNS ?? 7);
const paint = `
  const entry = () => performance.getEntriesByName('first-contentful-paint')[0];
  for (let i = 0; i < 100 && !entry(); ++i) await new Promise((r) => setTimeout(r, 20));
  const n = performance.getEntriesByType('navigation')[0];
  return { origin: performance.timeOrigin, fcp: entry() ? entry().startTime : null, response: n.responseEnd,
           dom: n.domContentLoadedEventEnd, load: n.loadEventEnd };
`;

const phases = ['start', 'display', 'context', 'window', 'load-started', 'load-committed', 'load-finished'];
const samples = [];
for (let i = 0; i < runs; ++i) {
  // A fresh profile each time: nothing cached from the previous launch.
  const home = mkdtempSync(path.join(tmpdir(), 'quorix-bench-'));
  const started = Date.now();  // the wall clock, as the shell's timing lines and the page's clock give it
  const app = startProcess(desktop, [], {
    env: { ...process.env, QUORIX_PROBE: '1', QUORIX_PROBE_EVAL: paint, XDG_DATA_HOME: home, XDG_CACHE_HOME: home },
  });
  const line = await app.waitForLine('probe: eval', 30000);
  const page = JSON.parse(line.replace(/^.*probe: eval /, ''));
  const shell = Object.fromEntries(app.lines.filter((l) => l.startsWith('probe: timing ')).map((l) => l.split(' ').slice(2))
    .map(([k, , wall]) => [k, Number(wall) - started]));
  const fromSpawn = (t) => page.origin + t - started;
  samples.push({
    ...Object.fromEntries(phases.map((p) => [p, shell[p]])),
    'page start': page.origin - started,
    'response': fromSpawn(page.response), 'DOM ready': fromSpawn(page.dom), 'load event': fromSpawn(page.load),
    'first paint': page.fcp === null ? NaN : fromSpawn(page.fcp),
  });
  await app.stop();
  rmSync(home, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
}
const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
console.log(`cold start, ${runs} launches: first contentful paint median ${median(samples.map((s) => s['first paint'])).toFixed(0)} ms, ` +
  `load event median ${median(samples.map((s) => s['load event'])).toFixed(0)} ms`);
console.log(`  where the time goes (medians, ms from spawn): ${Object.keys(samples[0]).map((k) => `${k} ${median(samples.map((s) => s[k])).toFixed(0)}`).join(', ')}`);
console.log(`executable ${statSync(desktop).size} bytes`);
