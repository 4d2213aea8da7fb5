#!/usr/bin/env python3
"""Made content is what its generator makes now. The generators that need nothing
beyond Python are run into a scratch folder and compared file by file (the levels'
own test does the same for tools/gen_levels.py); the two that need art tools are
held against the stamps tools/gen_content.py wrote when it last ran them: the
digest of their code and of every file they wrote."""

import filecmp
import glob
import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))

import gen_content  # noqa: E402

CONTENT = os.path.join(ROOT, "content")
COMPARED_BY_THE_LEVELS_TEST = {"levels"}


class Content(unittest.TestCase):
    def test_every_generator_runs_from_the_one_entry_point(self):
        scripts = {os.path.basename(p) for p in glob.glob(os.path.join(ROOT, "tools", "gen_*.py"))}
        scripts.discard("gen_content.py")
        self.assertEqual(scripts, {s for s, _ in gen_content.GENERATORS.values()})

    def test_plain_generators_write_what_is_committed(self):
        for name, (script, art) in gen_content.GENERATORS.items():
            if art or name in COMPARED_BY_THE_LEVELS_TEST:
                continue
            with self.subTest(generator=name), tempfile.TemporaryDirectory() as out:
                subprocess.run([sys.executable, os.path.join(ROOT, "tools", script), "--content", out],
                               check=True, stdout=subprocess.DEVNULL)
                made = gen_content.written(out)
                self.assertTrue(made, "%s wrote nothing" % script)
                stale = [rel for rel in made
                         if not os.path.exists(os.path.join(CONTENT, rel))
                         or not filecmp.cmp(os.path.join(out, rel), os.path.join(CONTENT, rel), shallow=False)]
                self.assertEqual(stale, [], "content differs from %s: run tools/gen_content.py --only %s" % (script, name))

    def test_art_outputs_are_what_their_stamped_code_wrote(self):
        with open(gen_content.STAMPS, encoding="utf-8") as f:
            stamps = json.load(f)
        for name, (script, art) in gen_content.GENERATORS.items():
            if not art:
                continue
            with self.subTest(generator=name):
                self.assertIn(name, stamps, "run tools/gen_content.py --only %s" % name)
                self.assertEqual(gen_content.code_digest(script), stamps[name]["code"],
                                 "%s or a module it imports changed since its output was made: "
                                 "run tools/gen_content.py --only %s" % (script, name))
                outputs = stamps[name]["outputs"]
                self.assertTrue(outputs)
                changed = [rel for rel, d in sorted(outputs.items())
                           if not os.path.exists(os.path.join(CONTENT, rel))
                           or gen_content.digest(os.path.join(CONTENT, rel)) != d]
                self.assertEqual(changed, [], "not what %s wrote" % script)

    def test_a_generator_reads_the_modules_it_imports(self):
        self.assertIn("tools/soundsynth.py", gen_content.sources("gen_sounds.py"))
        self.assertIn("tools/contentgen/voice_lines.py", gen_content.sources("gen_sounds.py"))
        self.assertIn("tools/contentgen/language_table.py", gen_content.sources("gen_languages.py"))
        self.assertNotIn("tools/contentgen/levels.py", gen_content.sources("gen_sounds.py"))

    def test_language_rows_name_each_text_by_its_language_code(self):
        from contentgen import language_table as table
        self.assertEqual(table.missing_or_unknown(table.all_texts()), [])
        fire = dict(table.UI_TEXTS["FIRE"])
        reordered = dict(reversed(list(fire.items())))
        cases = [
            ("reordered", reordered, False),
            ("without Arabic", {c: t for c, t in fire.items() if c != "ar"}, True),
            ("with an unknown code for Arabic", dict({c: t for c, t in fire.items() if c != "ar"}, xx=fire["ar"]), True),
            ("with an empty text", dict(fire, en=""), True),
        ]
        for what, row, refused in cases:
            with self.subTest(row=what):
                self.assertEqual(bool(table.missing_or_unknown({"FIRE": row})), refused)
        # The file of each language takes its own text, whatever the row's order.
        sys.path.insert(0, os.path.join(ROOT, "tools"))
        import gen_languages
        doc = gen_languages.document(2, "fr", "Français", {"FIRE": reordered})
        self.assertIn('<text key="FIRE">FEU</text>', doc)


if __name__ == "__main__":
    unittest.main()
