"""The menus' and panels' motion (the curve-step components and the timed hide):
what each kind of piece does when it is shown, and where each goes.

A curve maps the step (0 to 1) to the fraction of the way left that the piece
moves in a frame, so a rising curve starts gently and settles firmly. While the
game is paused the step gains a fixed amount a frame, so panels over a frozen
level still finish."""

POP_CURVE = [[0, 0.18], [0.5, 0.35], [1, 0.7]]
SLIDE_CURVE = [[0, 0.12], [1, 0.5]]


def pop_in(initial=0.6, speed=3.0):
    """A dialog box scales up from `initial` to full size (about a third of a second)."""
    return {"type": "popup_scaling", "initial_scale_factor": initial, "final_scale_factor": 1.0,
            "curve": POP_CURVE, "speed": speed}


def pop_in_then(next_obj, initial=0.7, speed=3.0):
    """Scales up; the follow-up pieces come once it is half way."""
    return {"type": "popup_scaling_disable", "initial_scale_factor": initial, "final_scale_factor": 1.0,
            "curve": POP_CURVE, "speed": speed, "next_obj": next_obj}


def slide_in(offset, speed=2.5, next_obj=None):
    """Slides in from `offset` (its own axes, canvas units) back to where it was placed."""
    c = {"type": "curveMove", "quickSlideDistance": list(offset), "curve": SLIDE_CURVE, "speed": speed}
    if next_obj:
        c["next_obj"] = next_obj
    return c


def rise_and_go(offset, speed=0.0):
    """A notice moves in from `offset` and goes the moment it is in place (about a
    second at speed 0): read in passing, never left on screen."""
    return {"type": "curve_move_disable", "quickSlideDistance": list(offset), "curve": SLIDE_CURVE, "speed": speed}


def slow_clip(name):
    """The object's clip `name` plays at 0.3 of its speed."""
    return {"type": "animation_acc_time", "animation_name": name}


def fade_in(speed=2.5):
    """A full-screen picture fades from half to fully opaque."""
    return {"type": "curve_fadeout", "curve": SLIDE_CURVE, "speed": speed}


def _walk(objects, prefix=""):
    for o in objects:
        path = prefix + o["name"]
        yield path, o
        yield from _walk(o.get("children", []), path + "/")


def place(objects, motions):
    """Adds each component of `motions` (path -> component) to the object at that
    path; a path that names nothing is an error, so a moved panel is noticed."""
    found = set()
    for path, o in _walk(objects):
        if path in motions:
            o.setdefault("components", []).append(dict(motions[path]))
            found.add(path)
    missing = sorted(set(motions) - found)
    assert not missing, "motion for objects that are not there: %s" % ", ".join(missing)
    return objects


def leave_after(seconds=3.0):
    """A notice goes by itself after `seconds` of game time if it is not dismissed."""
    return {"type": "diable_after", "disable_after": seconds}
