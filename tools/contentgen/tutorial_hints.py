"""The tutorial in the gameplay scene: the tutorial object with its hint
panels (its own canvas, so the hints go when the tutorial ends), the cards that
come after its own steps (the air strike, the medic kit and the closing card),
the hint manager and the marker that flies to each soldier on the first levels."""

from .common import obj, mesh, rect, colour
from .player_rig import PLAYER, VIEW
from .ui_kit import canvas, panel, caption, button, at, bind, group, GOLD, WHITE, GREEN, DARK

T = "Tutorial"
END = "TutorialEnd"
# The cards change sides with the HUD for left-handed play, so each stays by the
# control it points at and off the others.
MIRROR = {"type": "hud_mirror"}


def hint(name, lines, place, ok=None, arrow=None, active=False, on_hide=None, while_shown=None):
    """A hint card; `ok` is the tutorial method its OK button calls, `arrow`
    an (x, y) offset of a pointer block toward the control it is about;
    `on_hide` the tutorial method called when the card goes, `while_shown` the one
    a control elsewhere calls through the card while it is up."""
    kids = [caption("Text", lines, 30, rect((0, 0.3), (1, 1), (-30, 0)), WHITE)]
    if ok:
        kids.append(button("Ok", "OK", at(0, 34, 140, 52, anchor=(0.5, 0)), [bind(T, ok, "tutorial")], GREEN, 26))
    if arrow:
        kids.append(obj("Arrow", components=[at(arrow[0], arrow[1], 36, 36), {"type": "Image", "color": colour(GOLD)}]))
    card = panel(name, kids, place, c=DARK, alpha=0.8, active=active)
    if on_hide or while_shown:
        card["components"].append({"type": "PanelBindings",
                                   "on_hide": [bind(T, on_hide, "tutorial")] if on_hide else [],
                                   "while_shown": [bind(T, while_shown, "tutorial")] if while_shown else []})
    return card


def tutorial_object():
    p = T + "/"
    hints = [
        hint("CameraMove", "DRAG ANYWHERE TO LOOK AROUND", at(0, 150, 620, 170), ok="camera_move_tut_complete"),
        # Press zoom and then slide to zoom in: one card for both steps. The cards
        # keep clear of the controls they point at, of the crosshair and of the
        # subtitle line at the top.
        hint("Zoom", "TAP ZOOM, THEN SLIDE TO ZOOM IN", at(-200, -150, 560, 170, anchor=(0.5, 0.5)),
             ok="zoom_slider_tut_complete", arrow=(300, -80)),
        hint("AimAtSoldier", "PUT THE CROSSHAIR ON THE SOLDIER", at(0, 200, 680, 120)),
        hint("ShootButton", "TAP FIRE!", at(-420, 350, 360, 120, anchor=(1, 0)), arrow=(230, -160)),
        hint("SwitchWeapon", "A HELICOPTER! SWAP TO THE ROCKET LAUNCHER", at(-520, 460, 560, 130, anchor=(1, 0)),
             arrow=(330, 10)),
        # The helicopter step's panel goes with the tutorial's canvas when its own
        # steps end; the air-strike card comes then.
        hint("ShootHeli", "SHOOT THE HELICOPTER DOWN", at(0, 200, 600, 120), on_hide="airstirke_tut"),
    ]
    comp = {
        "type": "tutorial",
        "camera_move": p + "CameraMove", "zoom_btn_tut": p + "Zoom", "zoom_slider_tut": p + "Zoom",
        "aim_to_soldier": p + "AimAtSoldier", "shoot_btn_tut": p + "ShootButton",
        "switch_Weapon_tut": p + "SwitchWeapon", "shoot_Heli_Panel": p + "ShootHeli", "airstrike_tut": AIR_STRIKE,
        "medic_tut": MEDIC, "destroy_tank": END + "/DestroyTank",
        "main_camera": VIEW, "mouse_look_script": PLAYER, "testing": False,
    }
    return canvas(T, hints, sort_order=5, tag="tutorial", extra=[comp, MIRROR])


AIR_STRIKE = END + "/AirStrike"
MEDIC = END + "/Medic"


def tutorial_end_canvas():
    """The cards that come once the tutorial's own steps are done, outside its
    canvas, which those steps switch off: the air strike, then the medic kit, each
    pointing at its button on the left edge and done with by that button or the
    card's OK; then the card the medic step ends the tutorial on, gone again after
    a few seconds."""
    air = hint("AirStrike", "CALL AN AIR STRIKE TO HIT THEM ALL", at(460, 75, 560, 150, anchor=(0, 0.5)),
               ok="airstrike_tut_complete", arrow=(-300, 0), on_hide="medic_tut_", while_shown="airstrike_tut_complete")
    medic = hint("Medic", "LOW ON HEALTH? USE A MEDIC KIT", at(460, -75, 560, 150, anchor=(0, 0.5)),
                 ok="medic_btn_complte", arrow=(-300, 0), while_shown="medic_btn_complte")
    card = hint("DestroyTank", "NOW DESTROY THE TANK", at(0, 200, 600, 120))
    card["components"].append({"type": "diable_after", "disable_after": 3})
    return canvas(END, [air, medic, card], sort_order=5, extra=[MIRROR])


def item_relay(card):
    """What an item button adds to its presses: the card about it, while up, is done with."""
    return bind(card, "relay", "PanelBindings")


def tut_manager():
    return obj("TutManager", tag="tut_manager", components=[{"type": "tut_manager", "enemy_hint_obj": "hint_marker"}])


def templates():
    marker = obj("hint_marker", scale=(0.6, 0.6, 0.6), components=[
        mesh("sphere", (1.0, 0.82, 0.2), shadows=False), {"type": "hint_mover", "speed": 25}],
        children=[obj("Ring", scale=(2.2, 0.15, 2.2), components=[mesh("cylinder", (1.0, 0.6, 0.1), shadows=False)])])
    return {"hint_marker": marker}
