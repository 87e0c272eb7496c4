#!/usr/bin/env python3
"""Tests of sample_pairs.py. The end-to-end case needs a checker: KX=path/to/kx."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sample_pairs as sp  # noqa: E402

HEAD = ("kx 1.0 - проверка\nФайл: x, 10 байт, кодировка UTF-8\nПараметры: -l9\n" + "-" * 60 + "\n")


def report(*body, words=100):
    return HEAD + "".join(b + "\n" for b in body) + \
        "Слов: %d, предложений: 5, строк: 9; найдено повторов: 1.\n" % words


def pair_in(text, header, fragment, w1, w2, dist, line):
    rep = report("Стр. %s: %s" % (header, fragment),
                 "   %s/%s dist = %d line %d sim = 1000 badness = 900" % (w1, w2, dist, line))
    pairs, _ = sp.parse_report(rep)
    return sp.annotate(pairs, text)[0]


class ParseReport(unittest.TestCase):
    def test_headers(self):
        cases = [
            # summary header, line, line2, marker
            ("Стр. 57", 57, 57, ""),
            ("Стр. 13-16", 13, 16, ""),
            ("Стр. 12 (приём)", 12, 12, "приём"),
            ("Стр. 3-4 (приём)", 3, 4, "приём"),
        ]
        for header, line, line2, marker in cases:
            with self.subTest(header=header):
                rep = report(header + ": ...он [сказал], что [скажет]...",
                             "   сказал/скажет dist = 2 line %d sim = 700 badness = 650" % line)
                pairs, words = sp.parse_report(rep)
                self.assertEqual(len(pairs), 1)
                p = pairs[0]
                self.assertEqual((p.line, p.line2, p.marker), (line, line2, marker))
                self.assertEqual((p.w1, p.w2, p.dist, p.sim, p.badness),
                                 ("сказал", "скажет", 2, 700, 650))
                self.assertEqual(p.fragment, "...он [сказал], что [скажет]...")
                self.assertEqual(words, 100)

    def test_no_pairs(self):
        pairs, words = sp.parse_report(report("Повторов не найдено...", words=7))
        self.assertEqual((pairs, words), ([], 7))

    def test_broken_reports(self):
        cases = {
            "summary without detail": report("Стр. 5: ...[а] [а]...", "Стр. 6: x"),
            "detail without summary": report("   а/а dist = 1 line 5 sim = 1000 badness = 900"),
            "detail of another line": report("Стр. 5: ...[а] [а]...",
                                             "   а/а dist = 1 line 6 sim = 1000 badness = 900"),
            "last summary alone": report("Стр. 5: ...[а] [а]..."),
        }
        for name, rep in cases.items():
            with self.subTest(name):
                with self.assertRaises(ValueError):
                    sp.parse_report(rep)


class PairInText(unittest.TestCase):
    def test_blank_line_and_phrase(self):
        cases = [
            # name, text, header, fragment, w1, w2, dist, line, blank, phrase
            ("blank line between", "Хочешь мира.\n\nХочешь покоя.\n", "1-3",
             "[Хочешь] мира. [Хочешь] покоя.", "хочешь", "хочешь", 2, 1, True, False),
            ("spaces only count as blank", "Хочешь мира.\n   \nХочешь покоя.\n", "1-3",
             "[Хочешь] мира. [Хочешь] покоя.", "хочешь", "хочешь", 2, 1, True, False),
            ("single line break", "и он ушёл.\nУшёл он рано\n", "1-2",
             "и он [ушёл]. [Ушёл] он рано", "ушёл", "ушёл", 1, 1, False, False),
            ("repeated phrase, word before", "Я очень рада, да, очень рада.\n", "1",
             "Я очень [рада], да, очень [рада].", "рада", "рада", 3, 1, False, True),
            ("repeated phrase, word after", "Отца убил он, он отца убил.\n", "1",
             "[Отца] убил он, он [отца] убил.", "отца", "отца", 3, 1, False, True),
            ("other forms are no phrase", "очень мысли и очень мыслей\n", "1",
             "очень [мысли] и очень [мыслей]", "мысли", "мыслей", 3, 1, False, False),
            ("doubling is no phrase", "Шёл долго, долго.\n", "1",
             "Шёл [долго], [долго].", "долго", "долго", 1, 1, False, False),
            ("triple is no phrase", "Шёл долго, долго, долго.\n", "1",
             "Шёл [долго], [долго], долго.", "долго", "долго", 1, 1, False, False),
            ("apostrophe inside a word", "Понимаю, c'est noble, c'est charmant.\n", "1",
             "Понимаю, [c'est] noble, [c'est] charmant.", "c'est", "c'est", 2, 1, False, False),
            ("typographic apostrophe", "J’ai vu l’ombre, et l’ombre.\n", "1",
             "J'ai vu [l'ombre], et [l'ombre].", "l'ombre", "l'ombre", 2, 1, False, False),
            ("ё folded", "Ещё раз, ещё раз!\n", "1",
             "Ещё [раз], ещё [раз]!", "раз", "раз", 2, 1, False, True),
        ]
        for name, text, header, frag, w1, w2, dist, line, blank, phrase in cases:
            with self.subTest(name):
                p = pair_in(text, header, frag, w1, w2, dist, line)
                self.assertTrue(p.located)
                self.assertEqual((p.blank, p.phrase), (blank, phrase))

    def test_right_occurrence_is_found(self):
        # Three «пили» on one line, a blank line after the first: the pair of the
        # second and third is placed by its fragment, not by the first match.
        text = "не пили водку\n\nденег нет - ничего не пили, но не пили, как теперь\n"
        p = pair_in(text, "3", "...ничего не [пили], но не [пили], как...", "пили", "пили", 3, 3)
        self.assertTrue(p.located)
        self.assertFalse(p.blank)
        self.assertTrue(p.phrase)   # «не пили» twice
        p = pair_in(text, "1-3", "не [пили] водку. Денег нет - ничего не [пили], но...",
                    "пили", "пили", 6, 1)
        self.assertTrue(p.blank)

    def test_pair_that_cannot_be_placed_uses_the_header(self):
        text = "один\n\nдва\n"
        p = pair_in(text, "1-3", "[кот] и [кот]", "кот", "кот", 2, 1)
        self.assertFalse(p.located)
        self.assertTrue(p.blank)
        self.assertFalse(p.phrase)


class ShellBytes(unittest.TestCase):
    def test_narrow_conversion(self):
        cases = [
            # text, bytes the checker gets
            ("Ёж", b"\xF0\xA6\r\n"),
            ("ёлка", b"\xF1\xAB\xAA\xA0\r\n"),
            ("Яя", b"\x9F\xEF\r\n"),
            ("№5·", b"\xFC5\xFA\r\n"),
            ("«а» — б… • в\u00a0г", b"\xAB\xA0\xBB \x97 \xA1\x85 \x95 \xA2\xA0\xA3\r\n"),
            ("„“”–", b"\x84\x93\x94\x96\r\n"),
            ("a\nb", b"a\r\nb\r\n"),
            ("日😀", b"??\r\n"),       # one '?' a character, astral ones too
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(sp.shell_bytes(text), expected)

    def test_plain_1251(self):
        self.assertEqual(sp.plain_1251("Ёж «№»\n"), b"\xA8\xE6 \xAB\xB9\xBB\n")


class ComparePairs(unittest.TestCase):
    @staticmethod
    def pairs(*items):
        out = []
        for line, word, frag in items:
            rep = report("Стр. %d: %s" % (line, frag),
                         "   %s/%s dist = 2 line %d sim = 1000 badness = 900" % (word, word, line))
            out += sp.parse_report(rep)[0]
        return out

    def test_multisets(self):
        same = (1, "кот", "[кот] и [кот]")
        cases = [
            # name, a, b, (in a, in b, both, either, other fragment)
            ("equal", [same], [same], (1, 1, 1, 1, 0)),
            ("one lost", [same, (2, "пёс", "[пёс] и [пёс]")], [same], (2, 1, 1, 2, 0)),
            ("a pair twice against once", [same, same], [same], (2, 1, 1, 2, 0)),
            ("garbled fragment", [(1, "кот", "л[кот] и [кот]")], [same], (1, 1, 1, 1, 1)),
            ("other line", [(2, "кот", "[кот] и [кот]")], [same], (1, 1, 0, 2, 0)),
        ]
        for name, a, b, expected in cases:
            with self.subTest(name):
                self.assertEqual(sp.compare_pairs(self.pairs(*a), self.pairs(*b)), expected)


class Merge(unittest.TestCase):
    KEY = [{"id": "P001", "text": "a.txt", "badness": "900", "dist": "2", "sim": "1000",
            "phrase": "1", "blank": "0", "marker": "", "line": "3", "line2": "3",
            "w1": "x", "w2": "x"},
           {"id": "P002", "text": "b.txt", "badness": "600", "dist": "8", "sim": "900",
            "phrase": "0", "blank": "1", "marker": "", "line": "4", "line2": "6",
            "w1": "y", "w2": "y"}]

    def sheet(self, v1, v2, ids=("P001", "P002")):
        return [{"id": ids[0], "verdict": v1, "cause": ""},
                {"id": ids[1], "verdict": v2, "cause": "blank line"}]

    def test_tallies(self):
        merged = sp.merge(self.sheet("deliberate", "FALSE"), self.KEY)
        lines = sp.tally_lines(merged)
        self.assertIn("| DELIBERATE | 1 | 50 % | 900 | 2.0 | 1000 | 1 | 0 |", lines)
        self.assertIn("| FALSE | 1 | 50 % | 600 | 8.0 | 900 | 0 | 1 |", lines)
        self.assertIn("| REAL | 0 | 0 % | nan | nan | nan | 0 | 0 |", lines)
        self.assertEqual(merged[1]["cause"], "blank line")

    def test_incomplete_sheets(self):
        cases = {
            "empty verdict": self.sheet("REAL", ""),
            "unknown verdict": self.sheet("REAL", "MAYBE"),
            "id not in key": self.sheet("REAL", "REAL", ids=("P001", "P009")),
            "id missing from sheet": self.sheet("REAL", "REAL")[:1],
        }
        for name, sheet in cases.items():
            with self.subTest(name):
                with self.assertRaises(ValueError):
                    sp.merge(sheet, self.KEY)


@unittest.skipUnless(os.environ.get("KX"), "set KX to a checker binary")
class WithChecker(unittest.TestCase):
    TEXT = ("Он сказал, что скажет всё завтра. Он сказал и ушёл.\n\n"
            "Красивая красота спасёт мир. Мир красивая красота спасёт.\n"
            "И он ушёл.\nУшёл он рано, а потом ушёл снова.\n")

    def test_sample_then_merge(self):
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sample_pairs.py")
        with tempfile.TemporaryDirectory() as d:
            text = os.path.join(d, "t.txt")
            with open(text, "w", encoding="utf-8") as f:
                f.write(self.TEXT)
            sheet, key = os.path.join(d, "s.tsv"), os.path.join(d, "k.tsv")
            pairs, _ = sp.check_text(os.environ["KX"], text, sp.DEFAULT_SWITCHES)
            self.assertGreaterEqual(len(pairs), 3)
            self.assertTrue(all(p.located for p in pairs))
            subprocess.run([sys.executable, script, "sample", "--kx", os.environ["KX"],
                            "-n", "3", "--seed", "7", "--sheet", sheet, "--key", key, text],
                           check=True, stdout=subprocess.DEVNULL)
            rows = sp.read_tsv(sheet)
            self.assertEqual(list(rows[0]), sp.SHEET_FIELDS)   # nothing of the key shows
            self.assertEqual(len(rows), 3)
            self.assertEqual(len({r["fragment"] for r in rows}), 3)
            for r in rows:
                r["verdict"] = "REAL"
            sp.write_tsv(sheet, sp.SHEET_FIELDS, rows)
            out = subprocess.run([sys.executable, script, "merge", sheet, key], check=True,
                                 stdout=subprocess.PIPE).stdout.decode()
            self.assertIn("| REAL | 3 | 100 % |", out)
            # the same seed draws the same pairs
            again = os.path.join(d, "s2.tsv")
            subprocess.run([sys.executable, script, "sample", "--kx", os.environ["KX"],
                            "-n", "3", "--seed", "7", "--sheet", again, "--key", key, text],
                           check=True, stdout=subprocess.DEVNULL)
            self.assertEqual([r["fragment"] for r in sp.read_tsv(again)],
                             [r["fragment"] for r in rows])

    def test_agreement_of_a_plain_text(self):
        with tempfile.TemporaryDirectory() as d:
            text = os.path.join(d, "t.txt")
            with open(text, "w", encoding="utf-8") as f:
                f.write(self.TEXT)
            na, nb, both, either, garbled = sp.agreement(os.environ["KX"], text,
                                                         sp.DEFAULT_SWITCHES)
            self.assertGreaterEqual(na, 3)
            self.assertEqual((na, nb, both, either, garbled), (na, na, na, na, 0))


if __name__ == "__main__":
    unittest.main()
