#!/usr/bin/env python3
"""Blind samples and figures of the checker's pairs.

Commands (KX is a checker binary, e.g. build/native/kx/kx; SW the switches
before -ru, "-l9 -s600 -c50 -a" unless --switches says otherwise):

  sample_pairs.py sample --kx KX [--switches SW] -n 100 --seed 1 \\
                         --sheet SHEET.tsv --key KEY.tsv TEXT...
      Runs KX on every TEXT, draws N of all their pairs at random (the seed
      makes the draw repeatable) and writes a judging sheet (id, text, line,
      fragment, empty verdict and cause) and a key holding the rest (words,
      dist, sim, badness, the marker of the summary line, blank line between,
      repeated phrase). Judge the sheet before you look at the key.

  sample_pairs.py merge SHEET.tsv KEY.tsv
      Joins a filled sheet (verdict REAL, DELIBERATE or FALSE; cause optional)
      with its key and prints the tallies, the mean badness, dist and sim per
      verdict, the breakdowns per text and per marker, and every FALSE with
      its cause. Unknown or missing verdicts are an error.

  sample_pairs.py stats --kx KX [--switches SW] TEXT...
      For each TEXT: words, pairs, pairs per 1000 words, the share of pairs
      whose two words have a blank line between them, the share of pairs
      inside a repeated phrase, and the number of pairs at -s0 (the other
      switches kept).

  sample_pairs.py agree --kx KX [--switches SW] TEXT...
      Checks each TEXT twice: as the shell sends it (1251, CR LF, then the
      shell's narrow conversion to CP866, checker left to detect it) and as
      plain Windows-1251 (-e1251). Prints the share of pairs that agree and
      the share of agreeing pairs whose fragments differ.

  sample_pairs.py shellbytes IN.txt OUT
      Writes the bytes the shell would give the checker for the UTF-8 text IN.

Definitions used by the figures:
  pair         one summary line and its detail line of the report;
  blank line   a line holding only spaces between the lines of the pair's two
               words (the words are found in the text from the fragment);
  repeated     the two words are the same form and the word just before them,
  phrase       or just after them, is also the same form on both sides
               (a run of two or more words repeated in order: "очень рада ...
               очень рада", "не пили, но не пили");
  agree        the same line, words, dist, sim and badness in both reports;
               the share is |both| / |either|.
Words: runs of Cyrillic or Latin letters, hyphenated words and words with an
apostrophe whole, case folded, ё read as е (the checker's rule).

Python 3 standard library only.
"""

import argparse
import codecs
import collections
import csv
import os
import random
import re
import subprocess
import sys
import tempfile

DEFAULT_SWITCHES = "-l9 -s600 -c50 -a"
VERDICTS = ("REAL", "DELIBERATE", "FALSE")

SUMMARY = re.compile(r"^Стр\. (\d+)(?:-(\d+))?(?: \(([^)]*)\))?: ?(.*)$")
DETAIL = re.compile(r"^\s+(\S+)/(\S+) dist = (\d+) line (\d+) sim = (\d+) badness = (\d+)")
COUNTS = re.compile(r"^Слов: (\d+)")
WORD = re.compile(r"[A-Za-zА-Яа-яЁё]+(?:['’-][A-Za-zА-Яа-яЁё]+)*")

KEY_FIELDS = ["id", "text", "line", "line2", "marker", "w1", "w2", "dist", "sim", "badness",
              "blank", "phrase", "located", "fragment"]
SHEET_FIELDS = ["id", "text", "line", "fragment", "verdict", "cause"]


def fold(word):
    # the report writes a typographic apostrophe as '
    return word.lower().replace("ё", "е").replace("’", "'")


# ---------------------------------------------------------------- the report

class Pair:
    __slots__ = ("text", "line", "line2", "marker", "fragment", "w1", "w2", "dist", "sim",
                 "badness", "blank", "phrase", "located")

    def header(self):
        return "%d-%d" % (self.line, self.line2) if self.line2 != self.line else str(self.line)

    def ident(self):
        return (self.line, self.w1, self.w2, self.dist, self.sim, self.badness)


def parse_report(report, text_name=""):
    """The pairs and the word count of a report (UTF-8 text, as -ru prints it)."""
    pairs, words = [], None
    pending = None
    for raw in report.splitlines():
        m = DETAIL.match(raw)
        if m:
            if pending is None:
                raise ValueError("detail line without its summary line: %r" % raw)
            p = pending
            p.w1, p.w2 = m.group(1), m.group(2)
            p.dist, p.sim, p.badness = int(m.group(3)), int(m.group(5)), int(m.group(6))
            if int(m.group(4)) != p.line:
                raise ValueError("detail line %s does not match summary line %d" %
                                 (m.group(4), p.line))
            pairs.append(p)
            pending = None
            continue
        if pending is not None:
            raise ValueError("summary line without its detail line: line %d" % pending.line)
        m = SUMMARY.match(raw)
        if m:
            p = Pair()
            p.text = text_name
            p.line = int(m.group(1))
            p.line2 = int(m.group(2)) if m.group(2) else p.line
            p.marker = m.group(3) or ""
            p.fragment = m.group(4).replace("\t", " ")
            p.blank = p.phrase = p.located = None
            pending = p
            continue
        m = COUNTS.match(raw)
        if m:
            words = int(m.group(1))
    if pending is not None:
        raise ValueError("summary line without its detail line: line %d" % pending.line)
    return pairs, words


def run_kx(kx, path, switches, extra=()):
    cmd = [kx, path] + switches.split() + list(extra) + ["-ru"]
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("%s exited with %d: %s" % (" ".join(cmd), r.returncode,
                                                      r.stderr.decode("utf-8", "replace")))
    return r.stdout.decode("utf-8", "replace")


def with_threshold(switches, s):
    parts = [w for w in switches.split() if not w.startswith("-s")]
    return " ".join(parts + ["-s%d" % s])


# ----------------------------------------------------- the pair in the text

class Source:
    """A text's lines and words, to find where a pair's words stand."""

    def __init__(self, text):
        self.lines = text.split("\n")
        self.words = []   # (folded, line)
        for n, line in enumerate(self.lines, 1):
            for m in WORD.finditer(line):
                self.words.append((fold(m.group()), n))
        self.by_word_line = collections.defaultdict(list)
        for i, (w, n) in enumerate(self.words):
            self.by_word_line[(w, n)].append(i)

    def blank_between(self, a, b):
        return any(not self.lines[k - 1].strip() for k in range(a + 1, b))

    def locate(self, pair):
        """Indices of the pair's two words, or None when the fragment cannot be placed."""
        w1, w2 = fold(pair.w1), fold(pair.w2)
        frag, marked = fragment_words(pair.fragment)
        i1 = next((k for k in marked if frag[k] == w1), None)
        i2 = next((k for k in marked if i1 is not None and k > i1 and frag[k] == w2), None)
        if i1 is None or i2 is None:
            return None
        best, best_score = None, -1
        for p1 in self.by_word_line.get((w1, pair.line), []):
            score = sum(1 for k, fw in enumerate(frag)
                        if 0 <= p1 - i1 + k < len(self.words) and self.words[p1 - i1 + k][0] == fw)
            if score > best_score:
                best, best_score = p1, score
        if best is None:
            return None
        p2 = best + (i2 - i1)
        if not (p2 < len(self.words) and self.words[p2][0] == w2):
            # the fragment and the text disagree in between: the nearest w2 after w1
            p2 = next((k for k in range(best + 1, min(len(self.words), best + pair.dist + 20))
                       if self.words[k][0] == w2), None)
            if p2 is None:
                return None
        return best, p2

    def in_repeated_phrase(self, p1, p2):
        w = self.words
        if w[p1][0] != w[p2][0]:
            return False
        before = p1 > 0 and p2 - 1 > p1 and w[p1 - 1][0] == w[p2 - 1][0]
        after = p1 + 1 < p2 and p2 + 1 < len(w) and w[p1 + 1][0] == w[p2 + 1][0]
        return before or after


def fragment_words(fragment):
    """The fragment's folded words and the indices of those inside [ ]."""
    words, marked = [], []
    depth = 0
    pos = 0
    for m in re.finditer(r"\[|\]|" + WORD.pattern, fragment):
        tok = m.group()
        if tok == "[":
            depth += 1
        elif tok == "]":
            depth = max(0, depth - 1)
        else:
            if depth:
                marked.append(len(words))
            words.append(fold(tok))
        pos = m.end()
    return words, marked


def annotate(pairs, text):
    src = Source(text)
    for p in pairs:
        loc = src.locate(p)
        p.located = loc is not None
        if loc:
            a, b = src.words[loc[0]][1], src.words[loc[1]][1]
            p.blank = src.blank_between(a, b)
            p.phrase = src.in_repeated_phrase(*loc)
        else:
            p.blank = src.blank_between(p.line, p.line2)
            p.phrase = False
    return pairs


def read_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def check_text(kx, path, switches):
    report = run_kx(kx, path, switches)
    pairs, words = parse_report(report, os.path.basename(path))
    return annotate(pairs, read_text(path)), words


# ------------------------------------------------------------ shell bytes

# The shell's narrow conversion: the Russian letters, Ё/ё, № and the middle dot
# change code page; every other Windows-1251 byte is passed unchanged.
_WIN = bytes(range(0xC0, 0x100)) + b"\xA8\xB8\xB9\xB7"
_DOS = bytes(range(0x80, 0xB0)) + bytes(range(0xE0, 0xF0)) + b"\xF0\xF1\xFC\xFA"
WIN_TO_DOS = bytes.maketrans(_WIN, _DOS)


def _unmapped(err):
    # One '?' for each character 1251 lacks, as the shell writes it; the C1
    # control U+0098 is the shell's byte 0x98 (Python's cp1251 leaves 0x98 out).
    bad = err.object[err.start:err.end]
    return b"".join(b"\x98" if c == "\x98" else b"?" for c in bad), err.end


codecs.register_error("shell1251", _unmapped)


def to_1251(text):
    return text.encode("cp1251", errors="shell1251")


def shell_bytes(text):
    """What the shell writes for a text: 1251 ('?' for what 1251 lacks), CR LF,
    a final CR LF, then the narrow conversion to CP866."""
    crlf = text.replace("\n", "\r\n")
    return to_1251(crlf).translate(WIN_TO_DOS) + b"\r\n"


def plain_1251(text):
    return to_1251(text)


# --------------------------------------------------------------- commands

def write_tsv(path, fields, rows):
    with open(path, "w", encoding="utf-8", newline="") as f:
        w = csv.DictWriter(f, fieldnames=fields, delimiter="\t", lineterminator="\n",
                           quoting=csv.QUOTE_MINIMAL)
        w.writeheader()
        for r in rows:
            w.writerow(r)


def read_tsv(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter="\t"))


def cmd_sample(args):
    pool = []
    for path in args.texts:
        pairs, _ = check_text(args.kx, path, args.switches)
        pool += pairs
    if len(pool) < args.n:
        sys.exit("sample: only %d pairs in these texts, %d asked" % (len(pool), args.n))
    chosen = random.Random(args.seed).sample(pool, args.n)
    sheet, key = [], []
    for k, p in enumerate(chosen, 1):
        pid = "%s%03d" % (args.prefix, k)
        sheet.append({"id": pid, "text": p.text, "line": p.header(), "fragment": p.fragment,
                      "verdict": "", "cause": ""})
        key.append({"id": pid, "text": p.text, "line": p.line, "line2": p.line2,
                    "marker": p.marker, "w1": p.w1, "w2": p.w2, "dist": p.dist, "sim": p.sim,
                    "badness": p.badness, "blank": int(p.blank), "phrase": int(p.phrase),
                    "located": int(p.located), "fragment": p.fragment})
    write_tsv(args.sheet, SHEET_FIELDS, sheet)
    write_tsv(args.key, KEY_FIELDS, key)
    print("%d of %d pairs drawn (seed %d): sheet %s, key %s" %
          (args.n, len(pool), args.seed, args.sheet, args.key))


def merge(sheet_rows, key_rows):
    """Sheet and key joined by id; raises ValueError on a bad or missing verdict."""
    key = {r["id"]: r for r in key_rows}
    merged = []
    problems = []
    for r in sheet_rows:
        v = (r.get("verdict") or "").strip().upper()
        if r["id"] not in key:
            problems.append("%s: not in the key" % r["id"])
            continue
        if v not in VERDICTS:
            problems.append("%s: verdict %r is not one of %s" % (r["id"], v, "/".join(VERDICTS)))
            continue
        k = dict(key[r["id"]])
        k["verdict"], k["cause"] = v, (r.get("cause") or "").strip()
        merged.append(k)
    missing = set(key) - {r["id"] for r in sheet_rows}
    problems += ["%s: in the key, not on the sheet" % m for m in sorted(missing)]
    if problems:
        raise ValueError("\n".join(problems))
    return merged


def mean(xs):
    return sum(xs) / len(xs) if xs else float("nan")


def tally_lines(merged):
    n = len(merged)
    out = ["| verdict | pairs | share | mean badness | mean dist | mean sim | in repeated phrase "
           "| across blank line |", "|---|---|---|---|---|---|---|---|"]
    for v in VERDICTS:
        rows = [r for r in merged if r["verdict"] == v]
        out.append("| %s | %d | %.0f %% | %.0f | %.1f | %.0f | %d | %d |" % (
            v, len(rows), 100.0 * len(rows) / n if n else 0,
            mean([int(r["badness"]) for r in rows]), mean([int(r["dist"]) for r in rows]),
            mean([int(r["sim"]) for r in rows]), sum(int(r["phrase"]) for r in rows),
            sum(int(r["blank"]) for r in rows)))
    return out


def breakdown_lines(merged, field, title):
    groups = collections.OrderedDict()
    for r in sorted(merged, key=lambda r: r[field]):
        groups.setdefault(r[field] or "(none)", []).append(r)
    out = ["| %s | pairs | REAL | DELIBERATE | FALSE |" % title, "|---|---|---|---|---|"]
    for g, rows in groups.items():
        c = collections.Counter(r["verdict"] for r in rows)
        out.append("| %s | %d | %d | %d | %d |" % (g, len(rows), c["REAL"], c["DELIBERATE"],
                                                   c["FALSE"]))
    return out


def cmd_merge(args):
    try:
        merged = merge(read_tsv(args.sheet), read_tsv(args.key))
    except ValueError as e:
        sys.exit("merge: the sheet is not complete:\n%s" % e)
    print("%d pairs judged\n" % len(merged))
    print("\n".join(tally_lines(merged)))
    print()
    print("\n".join(breakdown_lines(merged, "text", "text")))
    if any(r["marker"] for r in merged):
        print()
        print("\n".join(breakdown_lines(merged, "marker", "marker")))
    falses = [r for r in merged if r["verdict"] == "FALSE"]
    if falses:
        print("\nFALSE pairs:\n")
        print("| id | text | line | words | badness | cause |")
        print("|---|---|---|---|---|---|")
        for r in falses:
            line = r["line"] if r["line"] == r["line2"] else "%s-%s" % (r["line"], r["line2"])
            print("| %s | %s | %s | %s/%s | %s | %s |" % (r["id"], r["text"], line, r["w1"],
                                                       r["w2"], r["badness"], r["cause"] or "?"))


def cmd_stats(args):
    print("| text | words | pairs | per 1000 words | across blank line | in repeated phrase "
          "| pairs at -s0 |")
    print("|---|---|---|---|---|---|---|")
    tot = collections.Counter()
    for path in args.texts:
        pairs, words = check_text(args.kx, path, args.switches)
        s0, _ = parse_report(run_kx(args.kx, path, with_threshold(args.switches, 0)))
        words = words or 0
        blank = sum(1 for p in pairs if p.blank)
        phrase = sum(1 for p in pairs if p.phrase)
        unplaced = sum(1 for p in pairs if not p.located)
        tot.update(words=words, pairs=len(pairs), blank=blank, phrase=phrase, s0=len(s0),
                   unplaced=unplaced)
        print(stats_row(os.path.basename(path), words, len(pairs), blank, phrase, len(s0),
                        unplaced))
    if len(args.texts) > 1:
        print(stats_row("**all**", tot["words"], tot["pairs"], tot["blank"], tot["phrase"],
                        tot["s0"], tot["unplaced"]))


def stats_row(name, words, pairs, blank, phrase, s0, unplaced):
    pct = lambda k: "%.1f %%" % (100.0 * k / pairs) if pairs else "-"
    note = " (%d not placed)" % unplaced if unplaced else ""
    return "| %s | %d | %d | %.1f | %s | %s | %d |%s" % (
        name, words, pairs, 1000.0 * pairs / words if words else 0, pct(blank), pct(phrase), s0,
        note)


def agreement(kx, path, switches):
    """(pairs via shell, pairs as 1251, agreeing, agreeing with another fragment)."""
    text = read_text(path)
    with tempfile.TemporaryDirectory(prefix="kxagree") as d:
        shell = os.path.join(d, "shell.txt")
        plain = os.path.join(d, "plain.txt")
        with open(shell, "wb") as f:
            f.write(shell_bytes(text))
        with open(plain, "wb") as f:
            f.write(plain_1251(text))
        a, _ = parse_report(run_kx(kx, shell, switches))
        b, _ = parse_report(run_kx(kx, plain, switches, ["-e1251"]))
    return compare_pairs(a, b)


def compare_pairs(a, b):
    """Two reports' pairs as multisets: (in a, in b, in both, in either, in both with
    other fragments). Pairs of one identity are matched in the order of the report."""
    fa, fb = collections.defaultdict(list), collections.defaultdict(list)
    for p in a:
        fa[p.ident()].append(p.fragment)
    for p in b:
        fb[p.ident()].append(p.fragment)
    both = either = garbled = 0
    for k in set(fa) | set(fb):
        x, y = fa.get(k, []), fb.get(k, [])
        both += min(len(x), len(y))
        either += max(len(x), len(y))
        garbled += sum(1 for u, v in zip(x, y) if u != v)
    return len(a), len(b), both, either, garbled


def cmd_agree(args):
    print("| text | pairs via shell | pairs as 1251 | agreeing | agreement | other fragment |")
    print("|---|---|---|---|---|---|")
    tot = [0, 0, 0, 0, 0]
    for path in args.texts:
        r = agreement(args.kx, path, args.switches)
        tot = [x + y for x, y in zip(tot, r)]
        print(agree_row(os.path.basename(path), *r))
    if len(args.texts) > 1:
        print(agree_row("**all**", *tot))


def agree_row(name, na, nb, both, either, garbled):
    return "| %s | %d | %d | %d | %s | %s |" % (
        name, na, nb, both, "%.2f %%" % (100.0 * both / either) if either else "-",
        "%d (%.2f %%)" % (garbled, 100.0 * garbled / both) if both else "-")


def cmd_shellbytes(args):
    with open(args.out, "wb") as f:
        f.write(shell_bytes(read_text(args.input)))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter,
                                 epilog=__doc__.split("\n", 2)[2])
    sub = ap.add_subparsers(dest="cmd", required=True)

    def checker(p):
        p.add_argument("--kx", required=True, help="the checker binary")
        p.add_argument("--switches", default=DEFAULT_SWITCHES,
                       help="switches before -ru (default: %(default)s)")
        p.add_argument("texts", nargs="+", help="UTF-8 texts")

    p = sub.add_parser("sample", help="draw a blind sample")
    checker(p)
    p.add_argument("-n", type=int, default=100)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--prefix", default="P", help="prefix of the pair ids")
    p.add_argument("--sheet", required=True)
    p.add_argument("--key", required=True)
    p.set_defaults(func=cmd_sample)

    p = sub.add_parser("merge", help="tally a filled sheet against its key")
    p.add_argument("sheet")
    p.add_argument("key")
    p.set_defaults(func=cmd_merge)

    p = sub.add_parser("stats", help="pairs, blank lines, repeated phrases, -s0")
    checker(p)
    p.set_defaults(func=cmd_stats)

    p = sub.add_parser("agree", help="shell bytes against plain 1251")
    checker(p)
    p.set_defaults(func=cmd_agree)

    p = sub.add_parser("shellbytes", help="write the shell's bytes for a text")
    p.add_argument("input")
    p.add_argument("out")
    p.set_defaults(func=cmd_shellbytes)

    args = ap.parse_args(argv)
    args.func(args)


if __name__ == "__main__":
    main()
