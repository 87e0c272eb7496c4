#!/usr/bin/env python3
"""Extract Russian documentation pages from Debian packages as a pasted text.

The texts under data/texts/ are made by this script from the HTML pages of
Debian's Russian documentation packages. The text is kept the way a user's
paste from a browser or a help viewer keeps it:

  - a heading, a paragraph, a definition term: one line each, blank lines
    between blocks;
  - list items: one line each, "• " for a bulleted list, "1. " for a numbered
    one, no blank line between the items of one list;
  - table rows: one line each, cells separated by a tab;
  - preformatted blocks (code, commands, file listings): verbatim, line by line;
  - <br>: a single line break.

Navigation bars, tables of contents of DocBook pages, scripts and styles are
left out, and so are paragraphs that the translators left in English (eight
Latin words or more and no Cyrillic letter); code blocks are kept whatever
their language.

Regenerate everything (needs apt-get and dpkg-deb; the .deb files go to a
temporary directory and are not kept):

    python3 tools/corpus/extract.py            # writes data/texts/*.txt
    python3 tools/corpus/extract.py --debs DIR # use .deb files already in DIR

The package versions the texts were made from are in data/SOURCES.md; the
script prints the versions it used.
"""

import argparse
import glob
import html.parser
import os
import re
import subprocess
import sys
import tempfile

PACKAGES = [
    "debian-faq-ru",
    "developers-reference-ru",
    "gimp-help-ru",
    "aptitude-doc-ru",
    "doublecmd-help-ru",
]

FAQ = "usr/share/doc/debian/FAQ/ru/"
DEVREF = "usr/share/developers-reference/ru/"
GIMP = "usr/share/gimp/2.0/help/ru/"
APTITUDE = "usr/share/doc/aptitude/html/ru/"
DCMD = "usr/share/doublecmd/doc/ru/"

# Output file -> (package, list of pages in order). A page name may be a glob.
FAQ_PAGES = ["basic-defs", "getting-debian", "choosing", "compatibility",
             "software", "ftparchives", "pkg-basics", "pkgtools", "uptodate",
             "kernel", "customizing", "support", "contributing",
             "redistributing", "nextrelease"]

SOURCES = {
    "debian_faq.txt": ("debian-faq-ru", [FAQ + p + ".ru.html" for p in FAQ_PAGES]),
    "developers_reference.txt": ("developers-reference-ru", [
        DEVREF + p + ".html" for p in
        ["scope", "new-maintainer", "developer-duties", "resources", "tools",
         "best-pkging-practices"]]),
    "gimp_tools.txt": ("gimp-help-ru", [GIMP + "gimp-tool-[a-l]*.html"]),
    "gimp_tutorials.txt": ("gimp-help-ru", [GIMP + "gimp-tutorial-*.html",
                                            GIMP + "gimp-using-*.html"]),
    "aptitude_manual.txt": ("aptitude-doc-ru", [
        APTITUDE + p for p in
        ["pr01.html", "pr01s*.html", "ch01.html", "ch01s*.html", "ch02.html",
         "ch02s0[1-4]*.html", "ch02s06.html", "ch03.html"]]),
    "doublecmd_help.txt": ("doublecmd-help-ru", [
        DCMD + p + ".html" for p in
        ["help", "findfiles", "copymove", "viewer", "multirename", "syncdirs",
         "faq"]]),
}

# Collections: several short sections pasted one after another. Each entry
# takes from every page its first heading and the first paragraph after it.
COLLECTIONS = {
    "collection_gimp_filters.txt": ("gimp-help-ru", [GIMP + "gimp-filter-*.html",
                                                      GIMP + "plug-in-*.html"]),
    "collection_doublecmd_commands.txt": ("doublecmd-help-ru", None),
}

BLOCK = {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "li", "dt", "dd",
         "blockquote", "section", "article", "table", "ul", "ol", "dl",
         "caption", "figure", "figcaption", "hr", "center", "form", "body",
         "thead", "tbody"}
HEADINGS = {"h1", "h2", "h3", "h4", "h5", "h6"}
LISTS = {"ul", "ol", "dl", "table"}
SKIP_TAGS = {"script", "style", "head", "noscript", "select", "button"}
SKIP_CLASSES = {"navheader", "navfooter", "toc", "related", "sphinxsidebar",
                "footer", "header", "headerlink", "breadcrumbs", "list-of-figures",
                "list-of-tables", "list-of-examples", "nav"}
VOID = {"br", "img", "hr", "meta", "link", "input", "area", "base", "col",
        "embed", "param", "source", "track", "wbr"}

CYR = re.compile(r"[А-Яа-яЁё]")
LATIN_WORD = re.compile(r"\b[A-Za-z]{2,}\b")
SPACES = re.compile(r"[ \t\r\n\f\v]+")   # no-break spaces are kept as they stand


def untranslated(line):
    return not CYR.search(line) and len(LATIN_WORD.findall(line)) >= 8


class Block:
    def __init__(self, text, group, kind):
        self.text, self.group, self.kind = text, group, kind


class PageText(html.parser.HTMLParser):
    """One HTML page as a list of Blocks (a line each, or a preformatted run)."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.blocks = []
        self.cur = []
        self.skip = []          # stack of (tag, depth) being skipped
        self.pre = 0
        self.lists = []         # stack of [tag, counter, id]
        self.next_id = 0
        self.prefix = ""
        self.in_tr = 0
        self.cells = 0
        self.kind = "p"
        self.br_pending = False

    # helpers
    def group(self):
        return self.lists[0][2] if self.lists else None

    def flush(self):
        if self.pre:
            return
        text = SPACES.sub(" ", "".join(self.cur)).strip()
        self.cur = []
        if not text:
            return
        text = self.prefix + text
        self.prefix = ""
        group = self.group()
        if self.br_pending and self.blocks:
            group = ("br", self.blocks[-1].group)
        self.blocks.append(Block(text, group, self.kind))
        self.br_pending = False

    def skipping(self):
        return bool(self.skip)

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if self.skip:
            if tag == self.skip[-1][0] and tag not in VOID:
                self.skip[-1][1] += 1
            return
        classes = set((a.get("class") or "").split())
        if tag in SKIP_TAGS or classes & SKIP_CLASSES or a.get("id") == "global-nav":
            if tag not in VOID:
                self.skip.append([tag, 1])
            return
        if tag == "br":
            if "figure-break" in classes:
                return
            if self.pre:
                self.cur.append("\n")
            elif self.in_tr:
                self.cur.append(" ")
            else:
                self.flush()
                self.br_pending = True
            return
        if tag == "pre":
            self.flush()
            self.pre += 1
            return
        if self.pre:
            return
        if tag == "tr":
            self.flush()
            self.in_tr += 1
            self.cells = 0
            self.kind = "tr"
            return
        if self.in_tr:
            if tag in ("td", "th"):
                if self.cells:
                    self.cur.append("\t")
                self.cells += 1
            return
        if tag in LISTS:
            self.flush()
            start = int(a.get("start", "1") or 1) if tag == "ol" else 1
            self.lists.append([tag, start - 1, self.new_id()])
            return
        if tag == "li":
            self.flush()
            self.kind = "li"
            if self.lists and self.lists[-1][0] == "ol":
                self.lists[-1][1] += 1
                self.prefix = "%d. " % self.lists[-1][1]
            else:
                self.prefix = "• "
            return
        if tag in BLOCK:
            self.flush()
            self.kind = "h" if tag in HEADINGS else ("li" if tag in ("dt", "dd") else
                                                     ("p" if not self.lists else "li"))

    def new_id(self):
        self.next_id += 1
        return self.next_id

    def handle_endtag(self, tag):
        if self.skip:
            if tag == self.skip[-1][0]:
                self.skip[-1][1] -= 1
                if self.skip[-1][1] == 0:
                    self.skip.pop()
            return
        if tag == "pre":
            if self.pre:
                self.pre -= 1
                if not self.pre:
                    lines = [l.rstrip() for l in "".join(self.cur).replace("\r", "").split("\n")]
                    self.cur = []
                    while lines and not lines[0].strip():
                        lines.pop(0)
                    while lines and not lines[-1].strip():
                        lines.pop()
                    if lines:
                        self.blocks.append(Block("\n".join(l.expandtabs(8) for l in lines),
                                                 None, "pre"))
            return
        if self.pre:
            return
        if tag == "tr":
            if self.in_tr:
                self.in_tr -= 1
                text = "\t".join(c.strip() for c in
                                 SPACES.sub(" ", "".join(self.cur).replace("\t", "\x00"))
                                 .split("\x00"))
                text = text.strip("\t ")
                self.cur = []
                if re.search(r"\w", text):
                    self.blocks.append(Block(text, self.group(), "tr"))
            return
        if self.in_tr:
            return
        if tag in LISTS:
            self.flush()
            if self.lists and self.lists[-1][0] == tag:
                self.lists.pop()
            return
        if tag in BLOCK or tag == "li":
            self.flush()

    def handle_data(self, data):
        if self.skip:
            return
        self.cur.append(data)

    def text(self):
        self.flush()
        return self.blocks


def join_blocks(blocks):
    """Blocks to text: one newline inside a list or table, a blank line elsewhere."""
    out = []
    prev = None
    for b in blocks:
        if b.kind != "pre" and untranslated(b.text):
            continue
        if prev is not None:
            same = (b.group is not None and b.group == prev.group) or \
                   (isinstance(b.group, tuple) and b.group[0] == "br")
            out.append("\n" if same else "\n\n")
        out.append(b.text)
        prev = b
    return "".join(out)


def page_blocks(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        p = PageText()
        p.feed(f.read())
        p.close()
        return p.text()


def cyr_share(text):
    cyr = len(CYR.findall(text))
    lat = len(re.findall(r"[A-Za-z]", text))
    return cyr / max(1, cyr + lat)


def expand(root, patterns):
    files = []
    for pat in patterns:
        hits = sorted(glob.glob(os.path.join(root, pat)))
        if not hits:
            sys.exit("extract.py: nothing matches %s" % pat)
        files += [h for h in hits if h not in files]
    return files


def page_text(path):
    text = join_blocks(page_blocks(path))
    # Pages of gimp-help that nobody translated fall back to English.
    return text if text and cyr_share(text) >= 0.6 else ""


def first_section(path):
    """The page's first heading and the first paragraph of its text."""
    blocks = [b for b in page_blocks(path) if b.kind != "pre" and not untranslated(b.text)]
    heads = [i for i, b in enumerate(blocks) if b.kind == "h"]
    if not heads:
        return None
    for c in blocks[heads[0] + 1:heads[0] + 10]:
        if c.kind == "p" and len(c.text) > 60 and not c.text.startswith("Рисунок") \
                and cyr_share(c.text) >= 0.8:
            return blocks[heads[0]].text + "\n" + c.text
    return None


def doublecmd_commands(root):
    """Each internal command of cmds.html: its name row and its description."""
    out = []
    for b in page_blocks(os.path.join(root, DCMD, "cmds.html")):
        if b.kind == "tr":
            cells = b.text.split("\t")
            if len(cells) >= 2 and cells[0].startswith("cm_") and cyr_share(cells[-1]) > 0.7:
                out.append(cells[0] + "\n" + cells[-1])
    return out


def fetch(debs_dir):
    subprocess.run(["apt-get", "download"] + PACKAGES, cwd=debs_dir, check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--debs", help="directory holding the .deb files (else downloaded)")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..",
                                                  "data", "texts"))
    args = ap.parse_args()
    tmp = tempfile.TemporaryDirectory(prefix="kxcorpus")
    debs = args.debs or tmp.name
    if not args.debs:
        fetch(debs)
    roots = {}
    for pkg in PACKAGES:
        deb = sorted(glob.glob(os.path.join(debs, pkg + "_*.deb")))
        if not deb:
            sys.exit("extract.py: no %s_*.deb in %s" % (pkg, debs))
        root = os.path.join(tmp.name, "x", pkg)
        os.makedirs(root, exist_ok=True)
        subprocess.run(["dpkg-deb", "-x", deb[-1], root], check=True)
        roots[pkg] = root
        print("%s: %s" % (pkg, os.path.basename(deb[-1])))
    os.makedirs(args.out, exist_ok=True)

    def write(name, parts):
        text = "\n\n".join(p for p in parts if p).strip() + "\n"
        with open(os.path.join(args.out, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print("%-36s %8d bytes %6d words" % (name, len(text.encode()),
                                             len(re.findall(r"[А-Яа-яЁёA-Za-z]+", text))))

    for name, (pkg, pats) in SOURCES.items():
        write(name, [page_text(p) for p in expand(roots[pkg], pats)])
    for name, (pkg, pats) in COLLECTIONS.items():
        if pats is None:
            write(name, doublecmd_commands(roots[pkg]))
        else:
            write(name, [first_section(p) for p in expand(roots[pkg], pats)])


if __name__ == "__main__":
    main()
