#!/usr/bin/env python3
"""What the game's code relies on is there in the content it ships, as tables over
that content: a message sent by a literal name, or by a shipped button, has a
handler (the named messages of game/shared/names.h have tests/shared/names_test.cpp); a tag the code
looks up is carried by a shipped object (or given by the component that sits on it);
a registered component is placed by a scene or template, or stands in the short list
below with its reason; the cover controller has a way to a firing state for every
kind of firing point the level generator makes; a caption written at run time is a
key of all six language tables.

Each of these was once broken in the shipped game while every fixture test passed."""

import glob
import json
import os
import re
import unittest
import xml.etree.ElementTree as ET

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")

# Components the game registers that no shipped scene or template places, and why.
UNPLACED = {
    "DamageBase": "the common fields of the impact component; placed as Damage",
    "WeaponBase": "the common fields of the kit's launcher and movers; placed as those",
    "MoverBullet": "the kit's straight mover: the kit's rifle hands its shots to the player bullet instead",
    "BannerManager": "created by the ads layer at run time and kept across scenes",
    "game_data": "created at run time by its single-instance holder",
    "bullet_manager": "created at run time by its single-instance holder",
    "read_date_starter": "added at run time by the ads layer",
    "Spawner": "a general object spawner no level needs: waves come from enemy_spawner",
    "heli_moving": "the helicopters' patrol: the shipped helicopters hover where they fly in",
    "enemy_damage_manager": "the rigged soldier's damage: the shipped soldiers carry enemy_damage",
    "ScatterParts": "the blast scatter of a destroyed model: the shipped wrecks are whole models",
    "on_enable_anim": "the 3D score pop-up: the HUD shows the score as on_enable_text",
    "rotate": "a spinning prop no scene has",
    "open_adv_games": "house-ad link button no shipped panel has",
    "share_panel": "the share prompt's panel: the share step runs from the result panel",
    "store": "the first store layout: the shipped menus use store_selection",
    "store1": "the second store layout: the shipped menus use store_selection",
}

# Literal captions the code writes that are not words a player reads.
NOT_WORDS = {"100%", "99%", "+"}

# Captions this table found untranslated, each waiting on its owner; an entry that
# becomes a key of every table must come off the list.
NOT_TRANSLATED_YET = {
}


def read_sources(*tops):
    out = {}
    for top in tops:
        for path in glob.glob(os.path.join(ROOT, top, "**", "*"), recursive=True):
            if path.endswith((".cpp", ".h")):
                with open(path, encoding="utf-8") as f:
                    out[os.path.relpath(path, ROOT)] = f.read()
    return out


def content_files():
    for path in glob.glob(os.path.join(CONTENT, "**", "*.json"), recursive=True):
        if "controllers" in path or path.endswith("settings.json"):
            continue
        with open(path, encoding="utf-8") as f:
            yield os.path.relpath(path, CONTENT), json.load(f)


def walk(node, visit):
    if isinstance(node, dict):
        visit(node)
        for v in node.values():
            walk(v, visit)
    elif isinstance(node, list):
        for v in node:
            walk(v, visit)


GAME = read_sources("game")
ENGINE = read_sources("engine")
HANDLERS = set()
for text in list(GAME.values()) + list(ENGINE.values()):
    HANDLERS |= set(re.findall(r'\.handler\(\s*"([^"]+)"', text))

TAGS, TYPES, BINDINGS = set(), set(), []


def _collect(node):
    if isinstance(node.get("tag"), str):
        TAGS.add(node["tag"])
    if isinstance(node.get("type"), str):
        TYPES.add(node["type"])
    if "method" in node and "target" in node:
        BINDINGS.append(node)


for _, data in content_files():
    walk(data, _collect)


def answered(name, composed):
    """A name built at run time ("buy_cash_pack_" + k) is answered by any handler it begins."""
    return name in HANDLERS or (composed and any(h.startswith(name) for h in HANDLERS))


class Messages(unittest.TestCase):
    def test_every_message_sent_with_a_receiver_required_has_a_handler(self):
        missing = []
        for path, text in GAME.items():
            for m in re.finditer(r'send_message\(\s*"([^"]+)"([^;]*)\);', text):
                if re.search(r",\s*false\s*\)*\s*$", m.group(2)):
                    continue
                if not answered(m.group(1), m.group(2).lstrip().startswith("+")):
                    missing.append((path, m.group(1)))
            for m in re.finditer(r'broadcast\(\s*"[^"]+"\s*,\s*"([^"]+)"', text):
                if m.group(1) not in HANDLERS:
                    missing.append((path, m.group(1)))
        self.assertEqual(missing, [], "messages no component answers")

    def test_every_message_a_shipped_button_sends_has_a_handler(self):
        missing = sorted({b["method"] for b in BINDINGS if b["method"] not in HANDLERS})
        self.assertEqual(missing, [])

    def test_a_message_sent_without_a_receiver_required_still_has_one_somewhere(self):
        # Not required means "may be absent here", not "answered nowhere".
        missing = []
        for path, text in GAME.items():
            for m in re.finditer(r'send_message\(\s*"([^"]+)"(\s*\+)?', text):
                if not answered(m.group(1), bool(m.group(2))):
                    missing.append((path, m.group(1)))
        self.assertEqual(missing, [])


def tag_name(constant, tag_block):
    m = re.search(r'std::string_view\s+%s\s*=\s*"([^"]+)"' % constant, tag_block)
    return m.group(1) if m else constant


class Tags(unittest.TestCase):
    def test_every_tag_the_code_looks_up_is_carried_by_shipped_content(self):
        # The tags objects are found by, named once in game/shared/names.h, and any
        # still looked up by a literal.
        with open(os.path.join(ROOT, "game", "shared", "names.h"), encoding="utf-8") as f:
            names = f.read()
        tag_block = names[names.index("namespace game::tags"):]
        looked_up = set()
        self_given = set()
        finders = r'(?:find_with_tag|find_all_with_tag|for_each_with_tag|count_with_tag|tagged_component<[^>]*>|broadcast)'
        for text in GAME.values():
            looked_up |= {tag_name(n, tag_block) for n in re.findall(finders + r'\(\s*tags::(\w+)', text)}
            looked_up |= set(re.findall(
                r'(?:find_with_tag|find_all_with_tag|for_each_with_tag|count_with_tag|tagged_component<[^>]*>)\(\s*"([^"]+)"',
                text))
            looked_up |= set(re.findall(r'broadcast\(\s*"([^"]+)"', text))
            # A component that tags its own object, placed in the content, gives it the tag.
            self_given |= set(re.findall(r'game_object\(\)\.set_tag\(\s*"([^"]+)"', text))
            self_given |= {tag_name(n, tag_block) for n in re.findall(r'game_object\(\)\.set_tag\(\s*tags::(\w+)', text)}
        self.assertIn("enemy_soldier", looked_up)
        self.assertEqual(sorted(looked_up - TAGS - self_given), [])

    def test_the_tags_the_parts_give_are_on_the_shipped_objects(self):
        for tag in ("zoom_panel", "bird", "bird_moving_container", "enemy_effect_controller", "tutorial", "tut_manager",
                    "MainCamera", "Player", "ingamegui", "enemy_spawner", "env", "dest_pos", "dest_wand"):
            self.assertIn(tag, TAGS)


class GameplayScene(unittest.TestCase):
    def setUp(self):
        with open(os.path.join(CONTENT, "scenes", "1.json"), encoding="utf-8") as f:
            self.objects = json.load(f)["objects"]

    def component(self, type_name):
        found = []
        walk(self.objects, lambda n: found.append(n) if n.get("type") == type_name else None)
        return found

    def test_the_main_camera_carries_its_shake_switched_off(self):
        cams = []
        walk(self.objects, lambda n: cams.append(n) if n.get("tag") == "MainCamera" else None)
        self.assertEqual(len(cams), 1)
        shakes = [c for c in cams[0]["components"] if c["type"] == "CameraShake"]
        self.assertEqual(len(shakes), 1)
        self.assertFalse(shakes[0].get("enabled", True), "a landing rocket switches it on")

    def test_the_medic_steps_closing_card_lies_outside_the_tutorial_it_switches_off(self):
        (tut,) = self.component("tutorial")
        self.assertFalse(tut["destroy_tank"].startswith("Tutorial/"))


class Components(unittest.TestCase):
    def test_every_registered_component_is_placed_or_listed_with_its_reason(self):
        registered = set()
        for text in GAME.values():
            registered |= set(re.findall(r"VARNOK_REGISTER\((\w+)\)", text))
        unplaced = registered - TYPES
        self.assertEqual(sorted(unplaced - set(UNPLACED)), [], "placed nowhere and not listed")
        self.assertEqual(sorted(set(UNPLACED) - unplaced), [], "listed but placed (or gone): take it off the list")


class CoverController(unittest.TestCase):
    """The cover soldier's controller, from the state the code puts him in on
    arrival at each kind of firing point the generator makes."""

    ARRIVAL = {  # the booleans the arrival check sets, by point kind
        "blocker": {"crouch": True, "one_frame": True},
        "pillar": {"idle_pillar": True, "start_fire_for_pillar": True},
        "open": {},
    }

    def test_every_kind_of_point_leads_from_arrival_to_a_firing_state(self):
        with open(os.path.join(CONTENT, "controllers", "soldier_first_kind.json"), encoding="utf-8") as f:
            c = json.load(f)
        tags = {s["name"]: s.get("tag") for s in c["states"]}
        with open(os.path.join(ROOT, "tools", "contentgen", "levels.py"), encoding="utf-8") as f:
            kinds = set(re.findall(r'"(pillar|blocker|open)"', f.read()))
        self.assertEqual(kinds, set(self.ARRIVAL), "the generator's point kinds")
        for kind, set_bools in self.ARRIVAL.items():
            params = {p["name"]: p.get("default", False) for p in c["parameters"]}
            params.update(set_bools)

            def holds(t):
                return all(bool(params.get(cond["param"])) == (cond["mode"] == "if") for cond in t.get("conditions", []))

            seen, todo = set(), ["arrive"]
            while todo:
                s = todo.pop()
                if s in seen:
                    continue
                seen.add(s)
                todo += [t["to"] for t in c["transitions"] if t["from"] == s and holds(t)]
            self.assertIn("firing_stand_tag", {tags[s] for s in seen}, kind + " point: no way to a firing state")


class Captions(unittest.TestCase):
    def test_captions_written_at_run_time_are_keys_of_all_six_tables(self):
        tables = []
        for path in sorted(glob.glob(os.path.join(CONTENT, "languages", "*.xml"))):
            tables.append({t.get("key") for t in ET.parse(path).getroot().iter("text")})
        self.assertEqual(len(tables), 6)
        placed_files = [p for p, text in GAME.items()
                        if not any(re.search(r"VARNOK_REGISTER\(%s\)" % name, text) for name in UNPLACED)]
        words = set()
        for path in placed_files:
            text = GAME[path]
            words |= set(re.findall(r'(?:->|\.)text\s*=\s*"([^"]*)"', text))
            # A term handed by a named constant to the caption's translation ("SetTerm")
            # or to the language's own look-up (GetText).
            for constant in re.findall(r'SetTerm\s*,\s*std::string\(\s*(\w+)\s*\)', text) + \
                    re.findall(r'GetText\(\s*(k\w+)\s*\)', text):
                words |= set(re.findall(r'constexpr const char\* %s = "([^"]+)"' % constant, text))
        words = {w for w in words if w not in NOT_WORDS and sum(ch.isalpha() for ch in w) >= 2}
        self.assertTrue(words, "the loading caption at least")
        for w in NOT_TRANSLATED_YET:
            self.assertIn(w, words, "no longer written: take it off the list")
            self.assertFalse(all(w in keys for keys in tables), "translated now: take it off the list")
        for w in sorted(words - set(NOT_TRANSLATED_YET)):
            for i, keys in enumerate(tables):
                self.assertIn(w, keys, "'%s' is not in language table %d" % (w, i))


if __name__ == "__main__":
    unittest.main()
