// Recall of the checker against an independent lemmatiser: Az.js, whose
// lemmas come from OpenCorpora, not from the checker's dictionary.
//
//   node recall_az.js KX TEXT...      (run_recall.sh installs az and calls it)
//
// A close repeat is two content words of one lemma (Az's most likely parse),
// at most 9 words apart, with no blank line between them, neither among the
// 50 most frequent forms (-c50); each later word counts once, with its
// nearest earlier partner. It is found when the checker, at the defaults,
// reports a pair whose later word is that word (its form on its line).
// Misses are classed by cause; the deliberate ones (names, a dialogue
// echo, a set expression, a repeat for emphasis, function words and «быть»,
// short words of other forms) are counted apart.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const Az = require('az');

const root = path.resolve(__dirname, '../..');
const CONTENT = new Set(['NOUN', 'ADJF', 'ADJS', 'COMP', 'VERB', 'INFN', 'PRTF', 'PRTS', 'GRND', 'ADVB']);
const NAME_TAGS = ['Name', 'Surn', 'Patr', 'Geox', 'Orgn', 'Trad'];
const fold = (w) => w.toLowerCase().replace(/ё/g, 'е');

function listFile(name, limit) {
  const out = [];
  for (const line of fs.readFileSync(path.join(root, 'kx/data', name), 'utf8').split('\n')) {
    const w = fold(line.trim());
    if (!w || w.startsWith('#') || out.includes(w)) continue;
    out.push(w);
    if (out.length >= limit) break;
  }
  return new Set(out);
}
const FREQUENT = listFile('ru_frequency_forms.txt', 50);
const FUNCTION = listFile('function_words.txt', Infinity);
const SET_EXPRESSIONS = [['друг', 'друг'], ['конце', 'концов'], ['время', 'времени'], ['глазу', 'глаз'],
  ['рука', 'руку'], ['шаг', 'шагом'], ['день', 'днем'], ['дня', 'день'], ['час', 'часу'], ['год', 'году'],
  ['слово', 'слово'], ['лицом', 'лицу'], ['бок', 'бок'], ['веки', 'век'], ['веку', 'век'], ['нос', 'носу']];

// Words as the checker sees them: letters with inner hyphens and apostrophes;
// letters glued to digits are no word. Lines, blank lines and sentence ends too.
function tokenize(text) {
  const words = [];
  const re = /[A-Za-zА-Яа-яЁё0-9]+(?:['’-][A-Za-zА-Яа-яЁё0-9]+)*/g;
  const lines = text.split('\n');
  let blankBefore = 0;
  for (let n = 0; n < lines.length; ++n) {
    const line = lines[n];
    if (!line.trim()) { ++blankBefore; continue; }
    let m;
    while ((m = re.exec(line))) {
      if (/[0-9]/.test(m[0])) continue;
      const before = line.slice(0, m.index);
      words.push({ text: m[0], line: n + 1, blank: blankBefore, start: /(^|[.!?…]["»”)]*)\s*[-–—]?\s*["«„“(]*$/.test(before) });
    }
    re.lastIndex = 0;
  }
  return words;
}

function parse(word) {
  const parses = Az.Morph(word);
  if (!parses.length) return { lemma: fold(word), pos: null, name: false };
  const p = parses[0];
  const tag = p.tag;
  const normal = p.normalize();
  return { lemma: fold((normal && normal.word) || word), pos: tag.POS, name: NAME_TAGS.some((g) => tag[g]) };
}

function repeats(text) {
  const words = tokenize(text);
  const lines = text.split('\n');
  const cache = new Map();
  for (const w of words) {
    if (!cache.has(w.text)) cache.set(w.text, parse(w.text));
    Object.assign(w, cache.get(w.text), { form: fold(w.text) });
  }
  const lower = new Set(words.filter((w) => w.text[0] === w.text[0].toLowerCase()).map((w) => w.lemma));
  for (const w of words) w.neverLower = w.text[0] !== w.text[0].toLowerCase() && !lower.has(w.lemma);
  const found = [];
  for (let j = 0; j < words.length; ++j) {
    const b = words[j];
    if (!CONTENT.has(b.pos) || FREQUENT.has(b.form)) continue;
    for (let i = j - 1; i >= 0 && j - i <= 9; --i) {
      const a = words[i];
      if (a.blank !== b.blank) break;  // a blank line between
      if (a.lemma !== b.lemma || !CONTENT.has(a.pos)) continue;
      if (!FREQUENT.has(a.form)) found.push({ a, b, distance: j - i, between: lines.slice(a.line - 1, b.line).join('\n') });
      break;
    }
  }
  return found;
}

// The pairs the checker reports: the later word's line and form.
function reported(kx, file, args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'recall-'));
  let out;
  try {
    out = execFileSync(kx, [path.resolve(file), '-ru', '-eutf8', ...args], { cwd: dir, maxBuffer: 1 << 28 }).toString();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  const keys = new Set();
  let secondLine = 0;
  for (const line of out.split('\n')) {
    const s = /^Стр\. (\d+)(?:-(\d+))?:/.exec(line);
    if (s) { secondLine = Number(s[2] || s[1]); continue; }
    const d = /^\s+(\S+)\/(\S+) dist = \d+ line \d+/.exec(line);
    if (d) keys.add(`${secondLine}:${d[2]}`);
  }
  return keys;
}

function deliberate(r) {
  const { a, b } = r;
  if (a.name || b.name) return 'name';
  // A word the text writes only with a capital is a name there (a dog called Каштанка).
  if (a.neverLower && b.neverLower) return 'name (never in lower case)';
  if (a.form.length < 2) return 'short word';
  if (a.lemma === 'быть' || FUNCTION.has(a.form) || FUNCTION.has(b.form)) return 'function word';
  if (SET_EXPRESSIONS.some(([x, y]) => r.distance <= 2 && a.form === x && b.form.startsWith(y))) return 'set expression';
  if (a.form !== b.form && (a.form.length <= 3 || b.form.length <= 3)) return 'short word';
  if (a.form === b.form && r.distance <= 2) {
    const gap = r.between.slice(r.between.indexOf(a.text) + a.text.length);
    if (/^[\s,–—-]*$/.test(gap.slice(0, gap.indexOf(b.text))) || r.distance === 2) return 'emphasis';
  }
  const gap = r.between.slice(r.between.indexOf(a.text) + a.text.length, r.between.lastIndexOf(b.text));
  if (/([.!?…]["»]?\s*|\n\s*)[-–—]/.test(gap)) return 'dialogue echo';
  return null;
}

function measure(kx, file) {
  const text = fs.readFileSync(file, 'utf8');
  const all = repeats(text);
  const key = (r) => `${r.b.line}:${r.b.form}`;
  const normal = reported(kx, file, ['-a']);
  const any = reported(kx, file, ['-a', '-s0']);
  const withNames = reported(kx, file, ['-a', '-s0', '-p']);
  const result = { text: path.basename(file), repeats: all.length, found: 0, deliberate: {}, misses: {}, examples: {} };
  for (const r of all) {
    if (normal.has(key(r))) { ++result.found; continue; }
    const why = deliberate(r);
    const cause = why ? null : withNames.has(key(r)) && !any.has(key(r)) ? (r.b.start ? 'taken for a name (sentence start)' : 'taken for a name')
      : any.has(key(r)) ? 'below the threshold' : 'no match (lemma or stem differ)';
    const bucket = why ? result.deliberate : result.misses;
    const label = why || cause;
    bucket[label] = (bucket[label] || 0) + 1;
    if (!why) (result.examples[label] = result.examples[label] || []).length < 6 &&
      result.examples[label].push(`${r.a.text}/${r.b.text} (стр. ${r.b.line}, ${r.distance})`);
  }
  const deliberateCount = Object.values(result.deliberate).reduce((x, y) => x + y, 0);
  result.recall = all.length ? result.found / all.length : 1;
  result.recallOfNonDeliberate = all.length - deliberateCount ? result.found / (all.length - deliberateCount) : 1;
  return result;
}

function main() {
  const [kxArg, ...files] = process.argv.slice(2);
  const kx = kxArg && path.resolve(kxArg);
  if (!kx || !files.length) {
    console.error('usage: node recall_az.js KX TEXT...');
    process.exit(2);
  }
  Az.Morph.init((err) => {
    if (err) throw err;
    const results = files.map((f) => measure(kx, f));
    for (const r of results) {
      const d = Object.values(r.deliberate).reduce((x, y) => x + y, 0);
      console.log(`${r.text}: ${r.found}/${r.repeats} found = ${(100 * r.recall).toFixed(1)} %; ` +
        `deliberate misses ${d}; of the rest ${(100 * r.recallOfNonDeliberate).toFixed(1)} %`);
      console.log(`  misses: ${JSON.stringify(r.misses)}`);
      console.log(`  deliberate: ${JSON.stringify(r.deliberate)}`);
      for (const [k, v] of Object.entries(r.examples)) console.log(`  e.g. ${k}: ${v.join('; ')}`);
    }
    const sum = (f) => results.reduce((x, r) => x + f(r), 0);
    const found = sum((r) => r.found), total = sum((r) => r.repeats);
    const deliberateTotal = sum((r) => Object.values(r.deliberate).reduce((x, y) => x + y, 0));
    console.log(`all: ${found}/${total} = ${(100 * found / total).toFixed(1)} %; deliberate misses ${deliberateTotal}; ` +
      `of the rest ${(100 * found / (total - deliberateTotal)).toFixed(1)} %`);
  });
}

main();
