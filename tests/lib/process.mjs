// Child processes whose output the tests read line by line.
import { spawn } from 'node:child_process';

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

  return { child, lines, exited, waitForLine };
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
