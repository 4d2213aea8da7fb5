#!/usr/bin/env python3
"""The level table and the thirty layouts as shipped: difficulty that never falls
after the tutorial, layouts that differ by design, and content that is what the
generator writes."""

import filecmp
import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))

from contentgen import levels  # noqa: E402

CONTENT = os.path.join(ROOT, "content")
LEVELS = levels.LEVEL_COUNT


def layout(n):
    with open(os.path.join(CONTENT, "levels", "level_%02d.json" % n)) as f:
        return json.load(f)


def child(o, name):
    return next(c for c in o.get("children", []) if c["name"] == name)


def component(o, kind):
    return next(c for c in o.get("components", []) if c["type"] == kind)


class Difficulty(unittest.TestCase):
    def shipped_scores(self):
        """Scores from the gameplay scene's spawner tables and each layout's starting enemies and birds."""
        with open(os.path.join(CONTENT, "scenes", "1.json")) as f:
            scene = json.load(f)
        spawner = component(next(o for o in scene["objects"] if o.get("tag") == "enemy_spawner"), "enemy_spawner")
        out = {}
        for n in range(1, LEVELS + 1):
            env = layout(n)
            start = component(env, "array_start_pos")
            birds = [c for c in env["children"] if c["name"] == "Birds"]
            vehicles = {"helis": spawner["number_of_helis"][n], "humvees": spawner["number_of_humvees"][n],
                        "drones": spawner["number_of_drone"][n]}
            out[n] = levels.score(start["level_elements"], spawner["number_of_waves"][n],
                                  spawner["max_number_of_waves"][n], vehicles,
                                  len(birds[0]["children"]) if birds else 0, wave_soldiers=n != 1)
        return out

    def test_never_falls_after_the_tutorial_and_ends_far_above_its_start(self):
        scores = self.shipped_scores()
        for n in range(3, LEVELS + 1):
            self.assertGreaterEqual(scores[n], scores[n - 1], "level %d is easier than level %d" % (n, n - 1))
        self.assertGreater(scores[LEVELS], 5 * scores[2])

    def test_the_generator_scores_what_it_shipped(self):
        scores = self.shipped_scores()
        for n in range(1, LEVELS + 1):
            self.assertEqual(levels.difficulty(n), scores[n], "level %d" % n)

    def test_mean_wave_size_follows_the_spawners_draw(self):
        # A draw in [1, bound) held to 2..10.
        for bound, mean in ((1, 2), (2, 2), (3, 2), (4, 7 / 3), (12, 66 / 11), (20, 146 / 19)):
            self.assertAlmostEqual(levels.expected_wave(bound), mean, places=9, msg="bound %d" % bound)


class Layouts(unittest.TestCase):
    def test_neighbours_differ_in_arrangement_and_every_terrain_kind_is_played(self):
        rows = [dict(zip(levels.LEVEL_COLUMNS, r)) for r in levels.LEVELS]
        for n in range(2, LEVELS + 1):
            self.assertNotEqual(rows[n - 1]["layout"], rows[n - 2]["layout"], "levels %d and %d" % (n - 1, n))
        self.assertEqual({r["env"] for r in rows}, set(range(len(levels.THEMES))))
        self.assertEqual({r["layout"] for r in rows}, set(levels.ARRANGEMENTS))

    def test_each_level_has_its_own_relief_post_look_limits_and_flight_points(self):
        seen = {}
        for n in range(1, LEVELS + 1):
            env = layout(n)
            heights = component(child(env, "Ground"), "HeightField")["heights"]
            self.assertGreater(max(heights) - min(heights), 2.0, "level %d is flat" % n)
            post = child(env, "player_start_pos")["position"][1]
            limit = component(env, "array_start_pos")["rot_x_limits"][1]
            marks = {
                "relief": tuple(heights),
                "post and look": (post, limit),
                "helicopter points": tuple(tuple(c["position"]) for c in child(env, "HeliDest")["children"]),
                "drone points": tuple(tuple(c["position"]) for c in child(env, "DroneDest")["children"]),
                "humvee route": tuple(tuple(c["position"]) for c in child(env, "HumveeEnd")["children"]),
            }
            if any(c["name"] == "BirdPoints" for c in env["children"]):
                marks["bird points"] = tuple(child(env, "BirdPoints")["position"])
            for what, mark in marks.items():
                other = seen.setdefault(what, {}).get(mark)
                self.assertIsNone(other, "levels %s and %d share their %s" % (other, n, what))
                seen[what][mark] = n

    def test_the_ground_is_drawn_by_its_terrain_kinds_look(self):
        """The relief, the flat ground around it and the far hills take their kind's
        layers by slope and height, from a picture that ships (RGBA: four layers)."""
        scene = json.load(open(os.path.join(CONTENT, "scenes", "1.json")))
        backdrop = next(o for o in scene["objects"] if o["name"] == "Terrain")
        for n in range(1, LEVELS + 1):
            kind = levels.LEVELS[n - 1][0]
            grounds = [child(layout(n), "Ground")]
            env = child(backdrop, levels.ENV_NAMES[kind])
            grounds += [c for c in env["children"] if c["name"].startswith("Hill_")]
            if kind != 3:  # the harbour's backdrop is the sea
                grounds += child(env, "Ground")["children"]
            for g in grounds:
                with self.subTest(level=n, object=g["name"]):
                    r = component(g, "TerrainRenderer")
                    self.assertEqual(r["texture"], "terrain_%s.png" % levels.THEMES[kind]["models"])
                    with open(os.path.join(CONTENT, "textures", r["texture"]), "rb") as f:
                        head = f.read(26)
                    self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
                    self.assertEqual(head[25], 6, "the layers' picture has no alpha channel")

    def test_the_shipped_content_is_what_the_generator_writes(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "gen_levels.py"), "--content", out], check=True)
            for sub in ("levels", "templates", "scenes"):
                names = sorted(os.listdir(os.path.join(out, sub)))
                match, mismatch, errors = filecmp.cmpfiles(os.path.join(out, sub), os.path.join(CONTENT, sub), names,
                                                           shallow=False)
                self.assertEqual(mismatch + errors, [], "content/%s differs from the generator: run tools/gen_levels.py" % sub)

    def test_the_level_count_comes_from_the_table_alone(self):
        import gen_levels
        with open(gen_levels.HEADER, encoding="utf-8") as f:
            self.assertEqual(f.read(), gen_levels.level_count_header(), "run tools/gen_levels.py")
        shipped = sorted(n for n in os.listdir(os.path.join(CONTENT, "levels")) if n.startswith("level_"))
        self.assertEqual(shipped, ["level_%02d.json" % n for n in range(1, levels.LEVEL_COUNT + 1)])


if __name__ == "__main__":
    unittest.main()
