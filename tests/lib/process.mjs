// Child processes whose output the tests read line by line.
import { spawn } from 'node:child_process';
import { readdirSync, readFileSync, existsSync } from 'node:fs';

// Starts `command` and collects its standard output and error as lines.
export function startProcess(command, args, options = {}) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
  const lines = [];
  const waiters = new Set();
  const feed = (stream) => {
    let rest = '';
    stream.setEncoding('utf8');
    stream.on('data', (chunk) => {
      rest += chunk;
      const parts = rest.split('\n');
      rest = parts.pop();
      for (const line of parts) {
        lines.push(line);
        for (const w of waiters) w();
      }
    });
  };
  feed(child.stdout);
  feed(child.stderr);
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));

  // Resolves with the first line (from the start) that matches, or fails after `ms`.
  function waitForLine(match, ms = 20000) {
    return new Promise((resolve, reject) => {
      const check = () => {
        const hit = lines.find((l) => (typeof match === 'string' ? l.includes(match) : match.test(l)));
        if (hit === undefined) return false;
        cleanup();
        resolve(hit);
        return true;
      };
      const timer = setTimeout(() => {
        cleanup();
        reject(new Error(`no line matching ${match} within ${ms} ms; output:\n${lines.join('\n')}`));
      }, ms);
      const cleanup = () => {
        clearTimeout(timer);
        waiters.delete(check);
      };
      if (!check()) waiters.add(check);
    });
  }

  // Stops the process and everything it started (the window's web and network
  // processes), and resolves once all of them have ended, so their files can go.
  async function stop(signal = 'SIGTERM') {
    const below = descendants(child.pid);
    if (child.exitCode === null && child.signalCode === null) child.kill(signal);
    await exited;
    await waitGone(below);
  }

  return { child, lines, exited, waitForLine, stop };
}

// The processes below `pid`, read from /proc.
export function descendants(pid) {
  const found = [];
  const walk = (p) => {
    let tasks = [];
    try { tasks = readdirSync(`/proc/${p}/task`); } catch { return; }
    for (const t of tasks) {
      let children = '';
      try { children = readFileSync(`/proc/${p}/task/${t}/children`, 'utf8'); } catch { continue; }
      for (const c of children.split(/\s+/).filter(Boolean).map(Number)) { found.push(c); walk(c); }
    }
  };
  walk(pid);
  return found;
}

// Waits (up to five seconds) for processes to end, then ends those left.
export async function waitGone(pids) {
  for (let i = 0; i < 100 && pids.some((p) => existsSync(`/proc/${p}`)); ++i) await sleep(50);
  for (const p of pids) try { process.kill(p, 'SIGKILL'); } catch { /* already gone */ }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
