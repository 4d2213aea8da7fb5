"""Lines of sight from the player's post over a layout: the relief and the boxes
that stand on it (their colliders, and what is only drawn, such as roofs)."""

import math

# A soldier's chest and face over his feet (the rig of enemy_models.py: the torso
# at the hip, its chest box and the head's face sphere).
CHEST = 0.95 + 0.33
FACE = 0.95 + 0.58 + 0.13
# A paratrooper comes down this far below his spawn point, which is 0.02 over the ground.
LANDING_BELOW = 0.3 - 0.02
# The camera sits on the player's head, and settles this far above it at rest.
HEAD = 1.6
SETTLE = 0.3
# Rays keep this far from what they pass: the written content is rounded to
# centimetres and the engine's shapes are not the generator's to the last bit.
CLEARANCE = 0.12
STEP = 0.5  # metres between the relief samples along a ray
TURN_MARGIN = 3.0  # degrees: a soldier at the edge of the look's turn is hard to hold in view


class Sight:
    def __init__(self, relief):
        self.relief = relief
        self.eyes = []
        self.turn = 180.0
        self.boxes = []  # (x0, y0, z0, x1, y1, z1)
        self.watched = []  # per stance taken, per view: the clear rays (eye, mark)

    def set_post(self, x, floor, z, turn):
        """The view as the level starts and once it has settled; the look turns up to
        `turn` degrees either side of straight ahead (+Z)."""
        self.eyes = [(x, floor + HEAD, z), (x, floor + HEAD + SETTLE, z)]
        self.turn = turn

    def add_box(self, box):
        self.boxes.append(box)
        for views in self.watched:
            for marks in views:
                marks[:] = [m for m in marks if self.box_clear(m[0], m[1], box)]

    def box_clear(self, a, b, box):
        """Whether segment a-b misses the box grown by the clearance (slab test)."""
        t0, t1 = 0.0, 1.0
        for k in range(3):
            lo, hi = box[k] - CLEARANCE, box[k + 3] + CLEARANCE
            d = b[k] - a[k]
            if abs(d) < 1e-9:
                if not lo <= a[k] <= hi:
                    return True
                continue
            u, v = (lo - a[k]) / d, (hi - a[k]) / d
            t0, t1 = max(t0, min(u, v)), min(t1, max(u, v))
            if t0 > t1:
                return True
        return False

    def relief_clear(self, a, b):
        run = math.hypot(b[0] - a[0], b[2] - a[2])
        steps = max(2, int(run / STEP))
        for i in range(1, steps):
            t = i / steps
            x, y, z = (a[k] + t * (b[k] - a[k]) for k in range(3))
            if self.relief.height(x, z) > y - CLEARANCE:
                return False
        return True

    def clear(self, a, b, extra=()):
        return all(self.box_clear(a, b, box) for box in list(self.boxes) + list(extra)) and self.relief_clear(a, b)

    def targets(self, x, z, feet):
        return [(x, feet + CHEST, z), (x, feet + FACE, z)]

    def sees(self, x, z, feet, extra=()):
        """Whether every view from the post has the chest or the face of a soldier
        standing with his feet at height `feet` on (x, z), also past the boxes `extra`."""
        ex, _, ez = self.eyes[0]
        if abs(math.degrees(math.atan2(x - ex, z - ez))) > self.turn - TURN_MARGIN:
            return False
        marks = self.targets(x, z, feet)
        return all(any(self.clear(eye, m, extra) for m in marks) for eye in self.eyes)

    def watch(self, x, z, feet):
        """Takes a stance in sight; later boxes must leave it so (see keeps)."""
        views = [[(eye, m) for m in self.targets(x, z, feet) if self.clear(eye, m)] for eye in self.eyes]
        assert all(views), "a stance out of sight"
        self.watched.append(views)

    def keeps(self, box):
        """Whether every stance taken stays in sight of every view with `box` added."""
        return all(any(self.box_clear(a, b, box) for a, b in marks) for views in self.watched for marks in views)

    def all_watched_seen(self):
        return all(all(views) for views in self.watched)
