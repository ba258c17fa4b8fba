// The catalogue as the page generator reads it, for the tests: the pages of every tool
// (from its folder's tool.json, or from site/catalogue/tools/<family>.json while it is
// only planned), in catalogue order, and each tool's module strings.
import { readFileSync, readdirSync, existsSync } from 'node:fs';
import path from 'node:path';

const source = process.env.QUORIX_SOURCE_DIR ?? '.';
const read = (file) => JSON.parse(readFileSync(file, 'utf8'));

let cache = null;
function load() {
  if (cache) return cache;
  const families = read(path.resolve(source, 'site/catalogue/families.json')).map((f) => f.id);
  const pages = [];
  const strings = {};
  const tools = path.resolve(source, 'tools');
  for (const family of readdirSync(tools, { withFileTypes: true })) {
    if (!family.isDirectory()) continue;
    const dir = path.join(tools, family.name);
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const manifest = path.join(dir, entry.name, 'tool.json');
      if (!entry.isDirectory() || !existsSync(manifest)) continue;
      const tool = read(manifest);
      for (const page of tool.pages) pages.push({ impl: entry.name, family: tool.family, folder: path.join(dir, entry.name), ...page });
      strings[entry.name] = tool.strings ?? {};
    }
  }
  for (const family of families) {
    const file = path.resolve(source, 'site/catalogue/tools', `${family}.json`);
    if (existsSync(file)) for (const page of read(file)) pages.push({ family, ...page });
  }
  pages.sort((a, b) => families.indexOf(a.family) - families.indexOf(b.family) || a.rang - b.rang);
  cache = { families, pages, strings };
  return cache;
}

// Every page of the catalogue, or those of one catalogue family, in catalogue order.
export const catalogue = (family) => load().pages.filter((p) => family === undefined || p.family === family);
// A tool's module strings: locale → key → text.
export const moduleStrings = (impl) => load().strings[impl] ?? {};
