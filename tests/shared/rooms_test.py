#!/usr/bin/env python3
"""The rooms include one way. engine/ includes nothing of game/ or app/; inside
game/ the order is shared <- session <- every other subsystem, so a file may
include its own folder and any folder below it, never a peer or a folder above.
An exception would be listed below with its reason (none stands today); a
listed include that is gone fails too, so the list only shrinks.

Run alone with a checkout as its argument to check that tree instead:
    python3 tests/shared/rooms_test.py [ROOT]"""

import os
import re
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

# The order inside game/: a folder may include a folder of a lower rank.
RANKS = {"shared": 0, "session": 1}
OTHER = 2  # every other subsystem: ads, audio_ui, enemies, kit, menus, player

# (including file, included file): why it still stands. None stands today; a
# new one needs a reason that holds, and a listed include that is gone fails.
EXCEPTIONS = {}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def includes(root):
    """(file, included path, line number) for every include in engine/ and game/."""
    for top in ("engine", "game"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for m in INCLUDE.finditer(text):
                    yield rel, m.group(1), text.count("\n", 0, m.start()) + 1


def rank(folder):
    return RANKS.get(folder, OTHER)


def forbidden(root):
    """The includes that break the order: (file, included, line, reason)."""
    out = []
    for rel, target, line in includes(root):
        parts = rel.split("/")
        if parts[0] == "engine":
            if target.startswith(("game/", "app/")):
                out.append((rel, target, line, "the engine knows nothing of the game"))
            continue
        if not target.startswith("game/") or len(parts) < 3:
            continue
        src, dst = parts[1], target.split("/")[1]
        if src == dst or rank(dst) < rank(src):
            continue
        if rank(dst) == rank(src):
            why = "%s reaches its peer %s only through messages, tags and game/shared/" % (src, dst)
        else:
            why = "%s lies below %s" % (src, dst)
        out.append((rel, target, line, why))
    return out


def check(root, exceptions):
    """Failures as lines: forbidden includes not excepted, and exceptions that no
    longer occur."""
    found = forbidden(root)
    seen = {(rel, target) for rel, target, _, _ in found}
    lines = ["%s:%d: #include \"%s\": %s" % (rel, line, target, why)
             for rel, target, line, why in found if (rel, target) not in exceptions]
    lines += ["exception no longer needed, remove it: %s -> %s" % key
              for key in sorted(exceptions) if key not in seen]
    return lines


class Rooms(unittest.TestCase):
    def test_the_tree_includes_one_way(self):
        failures = check(ROOT, EXCEPTIONS)
        self.assertEqual(failures, [], "\n" + "\n".join(failures))

    def test_every_exception_gives_its_reason(self):
        for key, why in EXCEPTIONS.items():
            self.assertTrue(why.strip(), key)

    def test_the_rule_on_planted_includes(self):
        # (including file, include line, breaks the order)
        cases = [
            ("game/enemies/waves/a.cpp", '#include "game/shared/x.h"', False),
            ("game/enemies/waves/a.cpp", '#include "game/session/x.h"', False),
            ("game/enemies/waves/a.cpp", '#include "game/enemies/impact/x.h"', False),
            ("game/enemies/waves/a.cpp", '#include "game/player/x.h"', True),
            ("game/kit/a.h", '#include "game/menus/x.h"', True),
            ("game/session/a.cpp", '#include "game/shared/x.h"', False),
            ("game/session/a.cpp", '#include "game/enemies/x.h"', True),
            ("game/shared/a.h", '#include "game/session/x.h"', True),
            ("game/shared/a.h", '#include "engine/core/object.h"', False),
            ("engine/core/a.cpp", '#include "game/shared/x.h"', True),
            ("engine/core/a.cpp", '#include "app/x.h"', True),
            ("game/ads/a.cpp", '  #  include <game/audio_ui/x.h>', True),
        ]
        for rel, line, breaks in cases:
            with self.subTest(file=rel, include=line), tempfile.TemporaryDirectory() as root:
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path))
                with open(path, "w") as f:
                    f.write("// planted\n" + line + "\n")
                self.assertEqual(len(check(root, {})), 1 if breaks else 0)

    def test_an_excepted_include_passes_and_a_stale_exception_fails(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "game", "kit"))
            with open(os.path.join(root, "game", "kit", "a.cpp"), "w") as f:
                f.write('#include "game/player/x.h"\n')
            self.assertEqual(check(root, {("game/kit/a.cpp", "game/player/x.h"): "why"}), [])
            stale = check(root, {("game/kit/a.cpp", "game/player/x.h"): "why",
                                 ("game/kit/b.cpp", "game/menus/y.h"): "why"})
            self.assertEqual(len(stale), 1)
            self.assertIn("no longer needed", stale[0])


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        ROOT = sys.argv.pop(1)
    unittest.main()
