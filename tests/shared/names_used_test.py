#!/usr/bin/env python3
"""Game code names messages and tags through game/shared/names.h, never by a
string written at the call: a misspelt literal compiles and finds nothing. A name
built at run time ("buy_cash_pack_" + n) is not a literal and passes.

Run alone with a checkout as its argument to check that tree instead:
    python3 tests/shared/names_used_test.py [ROOT]"""

import os
import re
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inl")

# A call whose first argument (a message or a tag) is a string literal, or a
# broadcast whose message is one, or a tag compared with a literal.
LITERAL_NAME = re.compile(
    r'\b(?:send_message|broadcast|find_with_tag|find_all_with_tag|count_with_tag|compare_tag|tagged_component<[^>]*>)'
    r'\s*\(\s*"[^"]*"\s*[,)]'
    r'|\bbroadcast\s*\([^,()]+,\s*"'
    r'|\btag\(\)\s*[!=]=\s*"')


def literal_names(root):
    """(file, line, text) of every call in game/ that names a message or a tag by a literal."""
    out = []
    for folder, _, names in os.walk(os.path.join(root, "game")):
        for name in sorted(names):
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                for n, line in enumerate(f, 1):
                    if LITERAL_NAME.search(line):
                        out.append((rel, n, line.strip()))
    return out


class NamesUsed(unittest.TestCase):
    def test_game_code_names_messages_and_tags_by_their_constants(self):
        found = ["%s:%d: %s" % hit for hit in literal_names(ROOT)]
        self.assertEqual(found, [], "use msg:: and tags:: of game/shared/names.h:\n" + "\n".join(found))

    def test_the_rule_on_planted_calls(self):
        # (line, names something by a literal)
        cases = [
            ('o->send_message("hide_gun");', True),
            ('o->send_message("damage_is", 5, false);', True),
            ('world.broadcast("enemy_soldier", msg::start_shooting);', True),
            ('world.broadcast(tags::bird, "start_shooting", {}, false);', True),
            ('auto* p = engine::find_with_tag("Player");', True),
            ('for (auto* o : w.find_all_with_tag("Enemy")) {}', True),
            ('const int n = w.count_with_tag("enemy_soldier");', True),
            ('if (root.compare_tag("dead_soldier")) {}', True),
            ('auto* g = tagged_component<InGameGUI>("ingamegui");', True),
            ('return root.tag() == "ads_obj";', True),
            ('o->send_message(msg::hide_gun);', False),
            ('world.broadcast(tags::enemy_soldier, msg::start_shooting, {}, false);', False),
            ('ads->send_message("buy_cash_pack_" + std::to_string(k));', False),
            ('engine::log("no object tagged \\"Player\\"");', False),
        ]
        for line, named in cases:
            with self.subTest(line=line), tempfile.TemporaryDirectory() as root:
                os.makedirs(os.path.join(root, "game", "player"))
                with open(os.path.join(root, "game", "player", "a.cpp"), "w") as f:
                    f.write(line + "\n")
                self.assertEqual(len(literal_names(root)), 1 if named else 0)


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        ROOT = sys.argv.pop(1)
    unittest.main()
