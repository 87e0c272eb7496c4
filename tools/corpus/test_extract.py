#!/usr/bin/env python3
"""Tests of extract.py: HTML pages come out as a user's paste keeps them."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import extract  # noqa: E402

ENGLISH = "<p>This paragraph was never translated into Russian by anyone at all.</p>"


def paste(body):
    return extract.join_blocks(extract_blocks("<html><head><title>Заголовок окна</title>"
                                              "<style>p{}</style></head><body>%s</body></html>"
                                              % body))


def extract_blocks(html):
    p = extract.PageText()
    p.feed(html)
    p.close()
    return p.text()


class Paste(unittest.TestCase):
    def test_blocks(self):
        cases = [
            ("heading and paragraphs",
             "<h1>1. Вставка</h1><p>Первый  абзац\n  в две строки.</p><p>Второй.</p>",
             "1. Вставка\n\nПервый абзац в две строки.\n\nВторой."),
            ("bulleted list, one item a line",
             "<p>Есть:</p><ul><li><p>кот;</p></li><li>пёс.</li></ul><p>Всё.</p>",
             "Есть:\n\n• кот;\n• пёс.\n\nВсё."),
            ("numbered list keeps its start",
             "<ol start='3'><li>третий</li><li>четвёртый</li></ol>",
             "3. третий\n4. четвёртый"),
            ("nested list stays one run of lines",
             "<ul><li>а<ul><li>б</li></ul></li><li>в</li></ul>",
             "• а\n• б\n• в"),
            ("definition list",
             "<dl><dt>Ctrl</dt><dd>меняет инструмент</dd><dt>Shift</dt><dd>линия</dd></dl>",
             "Ctrl\nменяет инструмент\nShift\nлиния"),
            ("table rows, cells by tabs",
             "<table><tr><th>Ключ</th><th>Смысл</th></tr>"
             "<tr><td><p>-h</p></td><td>справка</td></tr></table>",
             "Ключ\tСмысл\n-h\tсправка"),
            ("code verbatim",
             "<p>Команда:</p><pre>\n$ apt-get install foo\n    --yes\tok\n</pre><p>Готово.</p>",
             "Команда:\n\n$ apt-get install foo\n    --yes       ok\n\nГотово."),
            ("br is one line break",
             "<p>строка один<br/>строка два</p>",
             "строка один\nстрока два"),
            ("figure break is not",
             "<p>Рисунок 1. Окно</p><br class='figure-break'/><p>Текст.</p>",
             "Рисунок 1. Окно\n\nТекст."),
            ("navigation, contents, anchors and scripts left out",
             "<div class='navheader'><p>Пред. След.</p></div><div class='toc'><p>Содержание</p>"
             "<div><p>вложенное</p></div></div><h2>Раздел<a class='headerlink'>¶</a></h2>"
             "<script>var x;</script><p>Текст <img alt='картинка'/>здесь.</p>"
             "<div class='navfooter'>Назад</div>",
             "Раздел\n\nТекст здесь."),
            ("untranslated prose left out, code kept",
             ENGLISH + "<p>Русский абзац, а в нём a few English words as they are here.</p>"
             "<pre>This line of code has eight English words in it</pre>",
             "Русский абзац, а в нём a few English words as they are here.\n\n"
             "This line of code has eight English words in it"),
            ("no-break spaces and entities",
             "<p>«Файл»&nbsp;— меню&#8230; &amp; т.&nbsp;д.</p>",
             "«Файл»\u00a0— меню… & т.\u00a0д."),
        ]
        for name, body, expected in cases:
            with self.subTest(name):
                self.assertEqual(paste(body), expected)


class Pages(unittest.TestCase):
    def page(self, body):
        f = tempfile.NamedTemporaryFile("w", suffix=".html", encoding="utf-8", delete=False)
        f.write("<html><body>%s</body></html>" % body)
        f.close()
        self.addCleanup(os.unlink, f.name)
        return f.name

    def test_english_page_dropped(self):
        ru = self.page("<h1>Сепия</h1><p>Фильтр имитирует тонирование сепией.</p>")
        en = self.page("<h1>Sepia</h1><p>Фильтр: this filter simulates sepia toning of an "
                       "old photograph</p>")
        self.assertEqual(extract.page_text(ru), "Сепия\n\nФильтр имитирует тонирование сепией.")
        self.assertEqual(extract.page_text(en), "")

    def test_first_section(self):
        cases = [
            ("caption and short lines skipped",
             "<h1>8.33. Сепия</h1><h2>Общая информация</h2><p>Рисунок 16.211. Пример применения "
             "фильтра, очень длинная подпись к рисунку</p><p>Исходное изображение</p>"
             "<p>Фильтр «Сепия» имитирует тонирование сепией, изображения тёплые.</p>"
             "<p>Второй абзац не берётся, хотя он тоже достаточно длинный.</p>",
             "8.33. Сепия\nФильтр «Сепия» имитирует тонирование сепией, изображения тёплые."),
            ("no heading", "<p>Фильтр «Сепия» имитирует тонирование сепией, изображения тёплые."
                           "</p>", None),
            ("no Russian paragraph", "<h1>Сепия</h1><p>short</p>", None),
        ]
        for name, body, expected in cases:
            with self.subTest(name):
                self.assertEqual(extract.first_section(self.page(body)), expected)


if __name__ == "__main__":
    unittest.main()
