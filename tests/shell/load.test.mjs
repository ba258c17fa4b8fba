// The loopback server under a bounded load, as a reliability check (no timing is asserted):
// many clients at once, idle and unfinished connections, and a process short of file
// descriptors. Whatever the others do, a well-formed request gets its answer, the server
// does not spin, and its memory stays flat.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import net from 'node:net';
import path from 'node:path';

const desktop = path.resolve(process.env.QUORIX_DESKTOP ?? 'build/native/shell/quorix-desktop');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The server in a process of its own, with at most `files` descriptors and requests due
// within `timeout` ms.
async function serve({ files = 1024, timeout = 400 } = {}) {
  const child = spawn('sh', ['-c', `ulimit -n ${files}; exec "$0" --serve 0`, desktop], {
    env: { ...process.env, QUORIX_SERVE_REQUEST_TIMEOUT_MS: String(timeout) }, stdio: ['ignore', 'pipe', 'pipe'],
  });
  const port = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /127\.0\.0\.1:(\d+)/.exec(out);
      if (m) resolve(Number(m[1]));
    });
    child.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
  const stat = () => readFileSync(`/proc/${child.pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return {
    port, child,
    cpuTicks: () => { const f = stat(); return Number(f[11]) + Number(f[12]); },
    rssKiB: () => Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${child.pid}/status`, 'utf8'))[1]),
    stop: async () => { child.kill('SIGTERM'); await new Promise((r) => child.once('exit', r)); },
  };
}

// One request on a fresh connection: the status line, or the error met.
function get(port, target = '/calcul-tva', timeout = 8000) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    let data = '';
    const timer = setTimeout(() => { socket.destroy(); resolve('timeout'); }, timeout);
    socket.on('connect', () => socket.write(`GET ${target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`));
    socket.on('data', (d) => { data += d; });
    socket.on('end', () => { clearTimeout(timer); resolve(data.slice(0, data.indexOf('\r\n'))); });
    socket.on('error', (e) => { clearTimeout(timer); resolve(`error ${e.code}`); });
  });
}

// Connections that open and then say nothing (or half a request), kept until `done`;
// `done.closed()` counts those the server has closed.
function idle(port, n, half = false) {
  const sockets = [];
  let closed = 0;
  for (let i = 0; i < n; ++i) {
    const s = net.connect(port, '127.0.0.1');
    s.on('error', () => {});
    s.on('end', () => { closed += 1; });
    if (half) s.on('connect', () => s.write('GET / HTTP/1.1\r\nHost: '));
    sockets.push(s);
  }
  const done = () => sockets.forEach((s) => s.destroy());
  done.closed = () => closed;
  return done;
}

let server;
after(async () => server?.stop());

test('idle and unfinished connections are closed in time and never keep others out', async () => {
  server = await serve({ timeout: 400 });
  const done = idle(server.port, 600);
  const halfDone = idle(server.port, 100, true);
  await sleep(200);
  // Past the cap (512), new connections wait in the queue until the idle ones time out.
  const answers = await Promise.all(Array.from({ length: 20 }, () => get(server.port)));
  assert.deepEqual([...new Set(answers)], ['HTTP/1.1 200 OK']);
  // Every one of them is closed by the server once its time is up.
  for (let i = 0; i < 60 && done.closed() + halfDone.closed() < 700; ++i) await sleep(100);
  assert.equal(done.closed() + halfDone.closed(), 700, 'idle and unfinished connections closed');
  done();
  halfDone();
  await server.stop();
  server = null;
});

test('out of file descriptors, the server pauses accepting instead of spinning, and recovers', async () => {
  server = await serve({ files: 64, timeout: 600 });
  const before = server.cpuTicks();
  const done = idle(server.port, 200);
  await sleep(2000);
  const ticks = server.cpuTicks() - before;
  // Spinning on accept would burn the whole two seconds (200 ticks of 10 ms).
  assert.ok(ticks < 60, `${ticks} ticks of CPU in 2 s with descriptors exhausted`);
  done();
  await sleep(800);
  assert.equal(await get(server.port), 'HTTP/1.1 200 OK');
  assert.equal(server.child.exitCode, null, 'the server is still running');
  await server.stop();
  server = null;
});

test('many clients for a fixed time: every answer whole, memory flat', async () => {
  server = await serve();
  const targets = ['/calcul-tva', '/', '/tools/_ui', '/tools/_engine-everyday.wasm', '/en/vat-calculator', '/nope'];
  for (let i = 0; i < 60; ++i) await get(server.port, targets[i % targets.length]);  // warmed up
  const start = server.rssKiB();
  const until = Date.now() + 3000;
  let answered = 0;
  const problems = [];
  await Promise.all(Array.from({ length: 40 }, async (_, k) => {
    for (let i = k; Date.now() < until; ++i) {
      const status = await get(server.port, targets[i % targets.length]);
      if (status === 'HTTP/1.1 200 OK') answered += 1;
      else problems.push(status);
    }
  }));
  assert.deepEqual(problems, []);
  assert.ok(answered > 100, `${answered} answers`);
  const growth = server.rssKiB() - start;
  assert.ok(growth < 20 * 1024, `memory grew by ${growth} KiB over ${answered} answers`);
});
