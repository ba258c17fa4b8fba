// The texts a view declares, read from its source as the page generator's module strings
// come from them: tr('<module>', { … }) tables of French texts.
import { readFileSync } from 'node:fs';

// The object literal that starts at `start` (an opening brace), read with awareness of
// strings and comments so that a "{montant}" inside a text does not count as a brace.
export function objectLiteral(text, start) {
  let depth = 0;
  for (let i = start; i < text.length; i++) {
    const c = text[i];
    if (c === '"' || c === "'" || c === '`') {
      for (i++; i < text.length && text[i] !== c; i++) if (text[i] === '\\') i++;
    } else if (c === '/' && text[i + 1] === '/') {
      while (i < text.length && text[i] !== '\n') i++;
    } else if (c === '/' && text[i + 1] === '*') {
      i = text.indexOf('*/', i + 2) + 1;
    } else if (c === '{') depth++;
    else if (c === '}' && --depth === 0) return text.slice(start, i + 1);
  }
  throw new Error('unterminated object literal');
}

// The tables of French texts a view declares: tr('<module>', { … }).
export function frenchTables(file) {
  const text = readFileSync(file, 'utf8');
  const tables = [];
  for (const m of text.matchAll(/\btr\(\s*'([\w.-]+)'\s*,\s*\{/g)) {
    const literal = objectLiteral(text, m.index + m[0].length - 1);
    tables.push({ module: m[1], texts: Function(`"use strict"; return (${literal});`)() });
  }
  return tables;
}
