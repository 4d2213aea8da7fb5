#!/usr/bin/env python3
"""The player's hit volume in the gameplay scene against the enemy bullet as
shipped: a soldier's shot hurts the player when it is aimed at him or at his
view, and goes past him when its random miss takes it a unit or more to the side
of the view. The geometry is checked on the content files, the way the physics
sees it: the bullet's trigger trails behind its tip, which stops at the target."""

import json
import os
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")

# The camera settles this far above its rest place on the head (the view's bob at rest).
BOB = 0.3


def load(*path):
    with open(os.path.join(CONTENT, *path)) as f:
        return json.load(f)


def find(objects, test):
    for o in objects:
        if test(o):
            return o
        found = find(o.get("children", []), test)
        if found:
            return found
    return None


def trigger(o):
    return next(c for c in o.get("components", []) if c["type"] == "BoxCollider" and c.get("is_trigger"))


def add(a, b):
    return [x + y for x, y in zip(a, b)]


def segment_meets_box(start, end, lo, hi):
    """Whether the segment from start to end passes through the box [lo, hi] (slab test)."""
    t0, t1 = 0.0, 1.0
    for axis in range(3):
        d = end[axis] - start[axis]
        if abs(d) < 1e-9:
            if not lo[axis] <= start[axis] <= hi[axis]:
                return False
            continue
        a, b = (lo[axis] - start[axis]) / d, (hi[axis] - start[axis]) / d
        t0, t1 = max(t0, min(a, b)), min(t1, max(a, b))
        if t0 > t1:
            return False
    return True


class PlayerHitVolume(unittest.TestCase):
    def setUp(self):
        scene = load("scenes", "1.json")
        player = find(scene["objects"], lambda o: o.get("tag") == "Player")
        self.feet = player["position"]
        head = find(player.get("children", []), lambda o: o["name"] == "Head")
        self.eye = add(add(self.feet, head["position"]), [0, BOB, 0])
        box = trigger(player)
        bullet = trigger(load("templates", "enemy_bullet.json"))
        # The bullet's trigger is a thin box; grow the volume by its half width.
        grow = max(bullet["size"][0], bullet["size"][1]) / 2
        centre = add(self.feet, box["center"])
        self.lo = [c - s / 2 - grow for c, s in zip(centre, box["size"])]
        self.hi = [c + s / 2 + grow for c, s in zip(centre, box["size"])]

    def hurts(self, shooter, target):
        return segment_meets_box(shooter, target, self.lo, self.hi)

    def test_shots_at_the_player_or_his_view_hurt_and_shots_a_unit_aside_miss(self):
        # Soldiers far out in front, level with the post's foot and on a rise.
        shooters = [add(self.feet, [0, -8, 150]), add(self.feet, [20, -6, 120]), add(self.feet, [-15, 2, 90])]
        cases = [
            # (where the shot is aimed, hurts)
            ("the player's feet (the exact aim point)", self.feet, True),
            ("the view", self.eye, True),
            ("the view, 1.5 below", add(self.eye, [0, -1.5, 0]), True),
            ("a unit right of the view", add(self.eye, [1, 0, 0]), False),
            ("a unit left of the view", add(self.eye, [-1, 0, 0]), False),
            ("two units left of the view, low", add(self.eye, [-2, -1.5, 0]), False),
        ]
        for shooter in shooters:
            for what, target, hurts in cases:
                with self.subTest(shooter=shooter, aimed_at=what):
                    self.assertEqual(self.hurts(shooter, target), hurts)


if __name__ == "__main__":
    unittest.main()
