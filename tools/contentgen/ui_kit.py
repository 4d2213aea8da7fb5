"""UI builders for the menu scenes, the loading screen and the tutorial hints."""

from .common import obj, rect, text, image, vec

GOLD = (0.95, 0.74, 0.22)
OLIVE = (0.28, 0.33, 0.18)
DARK = (0.06, 0.07, 0.06)
PANEL = (0.1, 0.12, 0.09)
BUTTON = (0.78, 0.55, 0.12)
GREY = (0.35, 0.36, 0.34)
RED = (0.72, 0.16, 0.12)
GREEN = (0.22, 0.55, 0.2)
WHITE = (1, 1, 1)


def bind(target, method, component=None, argument=None):
    b = {"target": target, "method": method}
    if component:
        b["component"] = component
    if argument is not None:
        b["argument"] = argument
    return b


def at(x, y, w, h, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    """A fixed-size rect placed at an offset from an anchor point of its parent."""
    return rect(anchor, anchor, (w, h), (x, y), pivot)


def fill(inset=0):
    return rect((0, 0), (1, 1), (-2 * inset, -2 * inset))


def caption(name, value, size, place, c=WHITE, align="middle_center"):
    t = text(value, size, c, align)
    t["raycast_target"] = False
    return obj(name, components=[place, t])


# On a caption whose number no code rewrites: drawn in the selected language's digits.
LOCAL_NUMBER = {"type": "local_number_text"}


def number_caption(name, n, size, place, c=WHITE):
    o = caption(name, str(n), size, place, c)
    o["components"].append(dict(LOCAL_NUMBER))
    return o


def button(name, label_text, place, clicks, c=BUTTON, size=30, children=None, active=None, extra=None):
    """A coloured button with a caption; `clicks` are its bindings, in order."""
    comps = [place, image(c), {"type": "Button", "on_click": clicks}]
    if extra:
        comps.extend(extra)
    kids = [caption("Label", label_text, size, fill())] if label_text else []
    return obj(name, components=comps, children=kids + (children or []), active=active)


def panel(name, children, place=None, c=PANEL, alpha=0.92, active=None, extra=None, tag=None):
    comps = [place or fill(), image(c, alpha)]
    if extra:
        comps.extend(extra)
    return obj(name, tag=tag, components=comps, children=children, active=active)


def group(name, children, place=None, active=None, extra=None, tag=None):
    """An object that only lays out its children (no picture)."""
    comps = [place or fill()] + (extra or [])
    return obj(name, tag=tag, components=comps, children=children, active=active)


def bar(name, place, c, amount=1.0, active=None):
    return obj(name, components=[place, image(c, 1.0, fill_method="horizontal", fill_amount=amount)], active=active)


def canvas(name, children, sort_order=0, tag=None, extra=None, active=None):
    return obj(name, tag=tag, active=active, components=[{"type": "Canvas", "sort_order": sort_order}] + (extra or []),
               children=children)


def value_display(name, kind, place, size=30, c=WHITE, align="middle_left"):
    """A profile value shown as text (coins, medic, airstrike, stars)."""
    t = text("0", size, c, align)
    t["raycast_target"] = False
    return obj(name, components=[place, t, {"type": "show_values", "value_type": kind}])


def icon_block(name, place, c, alpha=1.0):
    return obj(name, components=[place, image(c, alpha)])


def position(*v):
    return vec(*v)
