// A static web host on loopback, as the public site is published: files from a folder,
// the response headers its "/_headers" names and nothing more. A path is looked up as
// the file, then path + ".html", then path + "/index.html"; nothing found is the site's
// 404.html with status 404. The host's own content type comes from the extension (an
// unknown or missing one is application/octet-stream), and a rule's content-type
// replaces it, as the hosts that read such a file do.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.wasm': 'application/wasm',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.xml': 'application/xml', '.txt': 'text/plain',
};

// The rules of a "/_headers" text: [{pattern, attach: [[name, value]], remove: [name]}] in order.
export function parseRules(text) {
  const rules = [];
  for (const line of text.split('\n')) {
    if (line.trim() === '' || line.startsWith('#')) continue;
    if (!/^\s/.test(line)) {
      rules.push({ pattern: line.trim(), steps: [] });
      continue;
    }
    const rule = rules.at(-1);
    if (!rule) throw new Error(`_headers: a header before any path: ${line}`);
    const body = line.trim();
    if (body.startsWith('!')) rule.steps.push({ remove: body.slice(1).trim().toLowerCase() });
    else {
      const colon = body.indexOf(': ');
      if (colon < 1) throw new Error(`_headers: not "name: value": ${line}`);
      rule.steps.push({ name: body.slice(0, colon).toLowerCase(), value: body.slice(colon + 2) });
    }
  }
  return rules;
}

function matches(pattern, urlPath) {
  if (pattern.endsWith('*')) return urlPath.startsWith(pattern.slice(0, -1));
  return urlPath === pattern;
}

// The headers the rules attach to a path, in order ("!" drops what an earlier rule attached).
export function headersFor(rules, urlPath) {
  let headers = [];
  for (const rule of rules) {
    if (!matches(rule.pattern, urlPath)) continue;
    for (const step of rule.steps) {
      if (step.remove) headers = headers.filter(([n]) => n !== step.remove);
      else headers.push([step.name, step.value]);
    }
  }
  return headers;
}

export async function startStaticHost(root) {
  const rules = parseRules(fs.readFileSync(path.join(root, '_headers'), 'utf8'));
  const file = (p) => {
    const full = path.join(root, p);
    if (!full.startsWith(root)) return null;
    try { return fs.statSync(full).isFile() ? full : null; } catch { return null; }
  };
  const server = http.createServer((req, res) => {
    const urlPath = decodeURIComponent(new URL(req.url, 'http://host').pathname);
    const bare = urlPath.replace(/\/$/, '');
    let found = file(urlPath) ?? file(bare + '.html') ?? file(bare + '/index.html');
    let status = 200;
    if (!found) {
      found = path.join(root, '404.html');
      status = 404;
    }
    const headers = { 'content-type': TYPES[path.extname(found)] ?? 'application/octet-stream' };
    for (const [name, value] of headersFor(rules, urlPath)) headers[name] = value;
    res.writeHead(status, headers);
    res.end(req.method === 'HEAD' ? undefined : fs.readFileSync(found));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { origin: `http://127.0.0.1:${server.address().port}`, rules, stop: () => server.close() };
}
