#!/usr/bin/env python3
"""Writes content/prefabs/HUD.json, the play scenes' HUD.

The layout is easier to keep consistent in code than by hand: every button has
the same look (a translated label over its key and pad shortcuts), and the
overlays share one frame. Edit here, run it, commit both files.
Canvas units: 1920x1080 on a 16:9 screen and 1080x1920 on a 720x1280 one, so
everything anchored to a corner must fit inside 1080 units of width.
"""
import json
import os

TEXT = [0.93, 0.91, 0.86, 1]
DIM = [0.72, 0.70, 0.64, 1]
PANEL = [0.06, 0.06, 0.07, 0.72]
BACKDROP = [0.0, 0.0, 0.0, 0.82]
DEAD = [0.16, 0.0, 0.0, 0.88]

# Text.Alignment values.
UPPER_LEFT, UPPER_CENTER, MIDDLE_LEFT, MIDDLE_CENTER, LOWER_CENTER = 0, 1, 3, 4, 7


def rt(amin, amax=None, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax or amin),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}}


STRETCH = dict(amin=(0, 0), amax=(1, 1))


def obj(name, comps, children=(), active=True):
    o = {"name": name, "layer": "UI", "components": comps}
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def label(name, term=None, text="", size=34, color=TEXT, align=MIDDLE_CENTER, rect=None, fit=True):
    comps = [rect or rt(**STRETCH),
             {"type": "Text", "fields": {"text": text, "fontSize": size, "color": color, "alignment": align,
                                         "resizeTextForBestFit": fit, "raycastTarget": False}}]
    if term:
        comps.append({"type": "I18nText", "fields": {"key": term}})
    return obj(name, comps)


def call(op, target="~#UIManager", arg=None):
    c = {"target": target, "operation": op}
    if arg is not None:
        c["argument"] = arg
    return c


def button(name, rect, term, keys, calls, key=None, pad=None, active=True, extra=(), label_name="Label"):
    comps = [rect, {"type": "Button", "fields": {"onClick": calls}}]
    if key or pad:
        comps.append({"type": "KeyShortcut", "fields": {"key": key or "", "gamepadButton": pad or ""}})
    children = []
    if term:
        children.append(label(label_name, term, size=36, rect=rt((0, 0.36), (1, 1), size=(-16, -6))))
    children.append(label("Keys", text=keys, size=24, color=DIM, rect=rt((0, 0), (1, 0.38), size=(-16, -4))))
    children.extend(extra)
    return obj(name, comps, children, active)


def safe(children):
    return obj("SafeArea", [rt(**STRETCH), {"type": "SafeArea"}], children)


def overlay(name, children, color=BACKDROP, active=False):
    # The backdrop catches every touch, so the controls beneath take none.
    return obj(name, [rt(**STRETCH), {"type": "Image", "fields": {"color": color}}], [safe(children)], active)


def column_button(name, y, term, keys, calls, key=None, pad=None, active=True, width=620):
    return button(name, rt((0.5, 0.5), pos=(0, y), size=(width, 120)), term, keys, calls, key, pad, active)


def title(name, term, y, size=72):
    return label(name, term, size=size, rect=rt((0.5, 0.5), pos=(0, y), size=(1000, 120)))


# Bottom-right corner cluster (offsets from the corner; 200x130 buttons).
BR = (1, 0)
def corner(x, y, w=200, h=130):
    return rt(BR, pos=(x, y), size=(w, h))


P = "~/SafeArea/GamePlayUI/"

controls = obj("GamePlayUI", [rt(**STRETCH)], [
    obj("LookArea", [rt((0.5, 0), (1, 1)), {"type": "TouchField"}]),
    obj("Joystick", [rt((0, 0), pos=(250, 290), size=(320, 320)), {"type": "Joystick", "fields": {"deadZone": 0.05}}]),
    obj("Crosshair", [rt((0.5, 0.5), size=(8, 8)), {"type": "Image", "fields": {"color": [0.95, 0.93, 0.88, 0.7], "raycastTarget": False}}]),
    label("ItemName", size=40, rect=rt((0.5, 0.5), pos=(0, -90), size=(900, 70))),
    obj("Helper", [rt((0.5, 1), pos=(0, -215), size=(1000, 110)), {"type": "Image", "fields": {"color": PANEL, "raycastTarget": False}}],
        [label("Text", size=36, rect=rt(**STRETCH, size=(-40, -10)))], active=False),
    label("ScoreTime", size=38, align=MIDDLE_LEFT, rect=rt((0, 1), pos=(40, -60), size=(320, 70), pivot=(0, 0.5))),
    label("CountDownTime", size=38, align=MIDDLE_LEFT, rect=rt((0, 1), pos=(40, -130), size=(320, 70), pivot=(0, 0.5))),
    # The carried-item bar: a column of slots made from the template as the list needs them.
    obj("ListItemCaring", [rt((0, 1), pos=(40, -240), size=(100, 316), pivot=(0, 1)),
                           {"type": "ScrollRect", "fields": {"content": P + "ListItemCaring/Content#RectTransform", "inertia": False,
                                                             "upKey": "", "downKey": "", "pageUpKey": "", "pageDownKey": ""}},
                           {"type": "RecyclingList", "fields": {"rowTemplate": P + "ListItemCaring/ItemDisplayIcon", "rowHeight": 100, "spacing": 8}},
                           {"type": "ItemDisplayManager", "fields": {"scrollView": P + "ListItemCaring#RecyclingList"}}], [
        obj("Content", [rt((0, 1), (1, 1), pivot=(0.5, 1))]),
        obj("ItemDisplayIcon", [rt((0, 1), (1, 1), size=(0, 100), pivot=(0.5, 1)),
                                {"type": "Image", "fields": {"color": PANEL}},
                                {"type": "Toggle", "fields": {"drawCheckBox": False}},
                                {"type": "ItemDisplayIconItem", "fields": {"imagesDisplay": P + "ListItemCaring/ItemDisplayIcon/Icon#Image", "maxIconSize": 80}}], [
            obj("Held", [rt(**STRETCH), {"type": "Image", "fields": {"color": [0.95, 0.82, 0.45, 0.35], "raycastTarget": False}}], active=False),
            obj("Icon", [rt((0.5, 0.5), size=(80, 80)), {"type": "Image", "fields": {"raycastTarget": False, "preserveAspect": True}}]),
            label("Key", size=22, color=DIM, align=MIDDLE_CENTER, rect=rt((1, 0), pos=(-14, 16), size=(24, 28)), fit=False),
        ], active=False),
    ]),
    button("Pause", rt((1, 1), pos=(-100, -75), size=(160, 110)), "Pause", "Esc · Start",
           [call("ShowPauseGameUI")], key="Escape", pad="GamepadStart"),
    button("Hint", rt((1, 1), pos=(-280, -75), size=(160, 110)), "Hint", "Tab · Back",
           [call("OpenHintUI")], key="Tab", pad="GamepadBack"),
    # Use, hide and get-out never show together: they share the main spot.
    button("Use", corner(-130, 280), "", "E · A", [call("Use")], key="E", pad="GamepadA", active=False),
    button("Hide", corner(-130, 280), "", "H · Y", [call("HideInBed")], key="H", pad="GamepadY", active=False),
    button("GetOut", corner(-130, 280), "GetOut", "H · Y", [call("GetOutBed")], key="H", pad="GamepadY", active=False),
    label("UseLabel", size=36, rect=rt(BR, pos=(-130, 302), size=(184, 80))),
    button("Crouch", corner(-130, 110), "Crouch", "C · B", [call("SetCrouchState")], key="C", pad="GamepadB"),
    button("Stand", corner(-130, 110), "Stand", "C · B", [call("SetStandState")], key="C", pad="GamepadB", active=False),
    button("Drop", corner(-350, 110), "Drop", "G · X", [call("DropItem")], key="G", pad="GamepadX", active=False),
    button("AttackNormal", corner(-350, 280), "Attack", "LMB · RT", [], key="MouseLeft", pad="GamepadRightTrigger",
           active=False, extra=[obj("Bullet", [rt((1, 1), pos=(-24, -20), size=(16, 16)), {"type": "Image", "fields": {"color": [0.85, 0.7, 0.3, 1], "raycastTarget": False}}]),
                                label("Count", size=28, rect=rt((1, 1), pos=(-56, -20), size=(60, 36))),
                                obj("Empty", [rt((1, 1), pos=(-24, -20), size=(16, 16)), {"type": "Image", "fields": {"color": [0.6, 0.2, 0.2, 1], "raycastTarget": False}}], active=False)]),
    button("AttackSpecial", corner(-350, 280), "Attack", "LMB · RT", [], key="MouseLeft", pad="GamepadRightTrigger",
           active=False, extra=[obj("Bullet", [rt((1, 1), pos=(-24, -20), size=(16, 16)), {"type": "Image", "fields": {"color": [0.9, 0.3, 0.2, 1], "raycastTarget": False}}]),
                                label("Count", size=28, rect=rt((1, 1), pos=(-56, -20), size=(60, 36))),
                                obj("Empty", [rt((1, 1), pos=(-24, -20), size=(16, 16)), {"type": "Image", "fields": {"color": [0.6, 0.2, 0.2, 1], "raycastTarget": False}}], active=False)]),
    # Shown once the game options report a count.
    obj("Spray", [rt((0, 1), pos=(40, -195), size=(360, 60), pivot=(0, 0.5))], [
        label("Label", "PepperSpray", size=30, color=DIM, align=MIDDLE_LEFT, rect=rt((0, 0), (0, 1), pos=(0, 0), size=(260, 0), pivot=(0, 0.5))),
        label("Count", size=34, align=MIDDLE_LEFT, rect=rt((0, 0), (0, 1), pos=(270, 0), size=(90, 0), pivot=(0, 0.5))),
    ], active=False),
])
# The hint button's first child is its new-hint dot.
hint_btn = next(c for c in controls["children"] if c["name"] == "Hint")
hint_btn["components"].append({"type": "HintShowButton"})
hint_btn["children"].insert(0, obj("Notify", [rt((1, 1), pos=(-14, -14), size=(30, 30)),
                                              {"type": "Image", "fields": {"color": [0.86, 0.16, 0.12, 1], "sprite": "ui/hint_new",
                                                                           "raycastTarget": False}}], active=False))
for b, t in (("AttackNormal", 1), ("AttackSpecial", 2)):
    node = next(c for c in controls["children"] if c["name"] == b)
    node["components"].append({"type": "GunAttackBtn", "fields": {
        "bulleImage": f"~/SafeArea/GamePlayUI/{b}/Bullet", "viewAdsImages": f"~/SafeArea/GamePlayUI/{b}/Empty",
        "bulletType": t, "bulletCountTxt": f"~/SafeArea/GamePlayUI/{b}/Count#Text",
        "btnMain": f"~/SafeArea/GamePlayUI/{b}#Button"}})

pause = overlay("PauseGameUI", [
    title("Title", "Paused", 330),
    label("LifePoint", size=36, rect=rt((0.5, 0.5), pos=(0, 220), size=(800, 60))),
    column_button("Resume", 80, "Resume", "Esc · B", [call("ResumeGame")], key="Escape", pad="GamepadB"),
    column_button("GetLifePoint", -60, "GetLifePoint", "L · Y", [call("GetLifePoint")], key="L", pad="GamepadY"),
    column_button("Quit", -200, "QuitToMenu", "Q · X", [call("ShowPopupConfirmUI", arg=True)], key="Q", pad="GamepadX"),
    obj("Confirm", [rt(**STRETCH), {"type": "Image", "fields": {"color": [0.0, 0.0, 0.0, 0.95]}}], [
        label("Question", "ConfirmQuitSave", size=42, rect=rt((0.5, 0.5), pos=(0, 160), size=(960, 160))),
        column_button("Yes", 0, "Yes", "Enter · A", [call("QuitToMainMenu")], key="Return", pad="GamepadA"),
        column_button("No", -140, "No", "Esc · B", [call("ShowPopupConfirmUI", arg=False)], key="Escape", pad="GamepadB"),
    ], active=False),
])

dead = overlay("DeadUI", [
    title("Title", "YouDied", 330, size=84),
    obj("Continues", [rt(**STRETCH)], [
        label("LifePoint", size=36, rect=rt((0.5, 0.5), pos=(0, 200), size=(800, 60))),
        column_button("UseLifePoint", 60, "UseLifePoint", "E · A", [call("UseLifePoint")], key="E", pad="GamepadA", active=False),
        column_button("GetLifePoint", 60, None, "E · A", [call("GetLifePoint")], key="E", pad="GamepadA", active=False),
        column_button("GiveUp", -100, "GiveUp", "Esc · B", [], key="Escape", pad="GamepadB"),
    ]),
    obj("Confirm", [rt(**STRETCH)], [
        label("Question", "ConfirmGiveUp", size=42, rect=rt((0.5, 0.5), pos=(0, 160), size=(960, 160))),
        column_button("Quit", 0, "Yes", "Enter · A", [], key="Return", pad="GamepadA"),
        column_button("Back", -140, "No", "Esc · B", [], key="Escape", pad="GamepadB"),
    ], active=False),
], color=DEAD)
dead["components"].append({"type": "UIDead", "fields": {
    "CancleBtn": "~/DeadUI/SafeArea/Continues/GiveUp#Button", "BackToDeadUIBtn": "~/DeadUI/SafeArea/Confirm/Back#Button",
    "QuitToMainMenu": "~/DeadUI/SafeArea/Confirm/Quit#Button", "ConfirmObj": "~/DeadUI/SafeArea/Confirm",
    "DeadUI": "~/DeadUI/SafeArea/Continues"}})
# The get-life-point label carries the count the game options write into it.
dead_get = dead["children"][0]["children"][1]["children"][2]
dead_get["children"].insert(0, label("Label", size=36, rect=rt((0, 0.36), (1, 1), size=(-16, -6))))

end = overlay("EndGameUI", [
    title("Title", "GameOver", 200, size=84),
    column_button("Quit", 0, "QuitToMenu", "Enter · A", [call("QuitToMainMenu")], key="Return", pad="GamepadA"),
])

# The hint screen: tabs over the list of unlocked hints on the left, the chosen hint
# and its related ones on the right. Stretch anchors keep both halves inside the safe
# area on wide and tall screens; only the rows in sight exist.
H = "~/HintUI/SafeArea/"
NEW_MARK = [0.86, 0.16, 0.12, 1]


def image(name, rect, color=(1, 1, 1, 1), sprite=None, raycast=False, active=True, extra=(), children=(), aspect=False):
    f = {"color": list(color), "raycastTarget": raycast}
    if sprite:
        f["sprite"] = sprite
    if aspect:
        f["preserveAspect"] = True
    return obj(name, [rect, {"type": "Image", "fields": f}, *extra], children, active)


def tab(name, x0, x1, term, keys, on):
    return obj(name, [rt((x0, 0), (x1, 1), size=(-8, 0)), {"type": "Image", "fields": {"color": PANEL}},
                      {"type": "Toggle", "fields": {"isOn": on, "group": H + "Tabs#ToggleGroup", "drawCheckBox": False}}], [
        label("Label", term, size=36, rect=rt((0, 0.36), (1, 1), size=(-16, -6))),
        label("Keys", text=keys, size=24, color=DIM, rect=rt((0, 0), (1, 0.38), size=(-16, -4))),
    ])


def scroll_list(name, rect, template, row_height, spacing, owner):
    path = H + owner
    return obj(name, [rect, {"type": "Image", "fields": {"color": PANEL}}, {"type": "RectMask"},
                      {"type": "ScrollRect", "fields": {"content": path + "/Content#RectTransform",
                                                        # The pad's arrows choose rows; pages still scroll.
                                                        "upKey": "", "downKey": ""}},
                      {"type": "RecyclingList", "fields": {"rowTemplate": path + "/" + template["name"], "rowHeight": row_height,
                                                           "spacing": spacing, "paddingTop": 8, "paddingBottom": 8}}],
               [obj("Content", [rt((0, 1), (1, 1), pivot=(0.5, 1))]), template])


# References inside a row template are full paths from the HUD root: each copy the
# list makes aims them at its own parts.
ROW = H + "HintList/Scroll/HintsItem"
BLOCK = H + "Detail/Panel/Scroll/InfoItem"
hints_row = obj("HintsItem", [rt((0, 1), (1, 1), size=(-16, 100), pivot=(0.5, 1)),
                              {"type": "Image", "fields": {"color": [0, 0, 0, 0]}},
                              {"type": "Toggle", "fields": {"drawCheckBox": False}},
                              {"type": "HintsItem", "fields": {
                                  "uiHint": "~/HintUI#UIHint", "mHintButton": ROW + "#Toggle",
                                  "hintItemTitle": ROW + "/Title#Text", "hintItemIcon": ROW + "/Mark#Image",
                                  "backGroundSprite": ROW + "/Panel#Image", "itemAvatar": ROW + "/Frame/Avatar#Image",
                                  "selectArrowImage": ROW + "/Arrow#Image", "bgItemImage": ROW + "/Frame#Image"}}], [
    image("Panel", rt(**STRETCH), color=(0.16, 0.15, 0.15, 0.9)),
    image("Arrow", rt((0, 0.5), pos=(26, 0), size=(36, 36)), color=TEXT, sprite="ui/arrow"),
    image("Frame", rt((0, 0.5), pos=(94, 0), size=(84, 84)), sprite="ui/slot_empty",
          children=[image("Avatar", rt((0.5, 0.5), size=(64, 64)), sprite="ui/hint_item", aspect=True)]),
    # Between the picture's frame (to x 136) and the mark (from 52 short of the right edge).
    label("Title", size=32, align=MIDDLE_LEFT, rect=rt((0, 0), (1, 1), pos=(45, 0), size=(-230, -12))),
    image("Mark", rt((1, 0.5), pos=(-36, 0), size=(32, 32)), color=NEW_MARK, sprite="ui/hint_new"),
], active=False)

info_block = obj("InfoItem", [rt((0, 1), (1, 1), size=(-16, 380), pivot=(0.5, 1)),
                              {"type": "Image", "fields": {"color": [0.16, 0.15, 0.15, 0.9], "raycastTarget": False}},
                              {"type": "InfoItem", "fields": {
                                  "uiHint": "~/HintUI#UIHint", "itemTitle": BLOCK + "/Title#Text",
                                  "itemHintContent": BLOCK + "/Box/Text#Text", "itemBox": BLOCK + "/Box", "listBtn": BLOCK + "/Open",
                                  "showLocationBtn": BLOCK + "/ShowLocation", "checkImage": BLOCK + "/Check#Image"}}], [
    image("Check", rt((0, 1), pos=(34, -38), size=(28, 28)), color=DIM, sprite="ui/arrow"),
    label("Title", size=36, align=MIDDLE_LEFT, rect=rt((0, 1), (1, 1), pos=(30, -38), size=(-100, 60))),
    obj("Box", [rt((0, 0), (1, 1), pos=(0, 14), size=(-48, -210))], [
        label("Text", size=30, align=UPPER_LEFT, rect=rt(**STRETCH))]),
    # The two buttons share the bottom edge, each on its own part of the width.
    button("Open", rt((0, 0), (0.42, 0), pos=(10, 64), size=(-40, 100)), "HintOpen", "", [], label_name="Label"),
    button("ShowLocation", rt((0.46, 0), (1, 0), pos=(-10, 64), size=(-40, 100)), "ShowLocation", "L · Y", []),
], active=False)
# The open button's key line stays empty: only the chosen hint takes the location key.
info_block["children"][3]["children"] = [label("Label", "HintOpen", size=36, rect=rt(**STRETCH, size=(-16, -6)))]

hint = overlay("HintUI", [
    title("Title", "Hint", 0, size=64),
    obj("Tabs", [rt((0.03, 0.79), (0.42, 0.88)), {"type": "ToggleGroup"}], [
        tab("Items", 0, 0.5, "HintItems", "← · LB", True),
        tab("Puzzles", 0.5, 1, "HintPuzzles", "→ · RB", False),
    ]),
    obj("HintList", [rt((0.03, 0.15), (0.42, 0.78)), {"type": "ScrollListHintItem", "fields": {
        "scrollHintItems": H + "HintList/Scroll#RecyclingList", "uiHint": "~/HintUI#UIHint",
        "emptyLabel": H + "HintList/Empty#Text"}}], [
        scroll_list("Scroll", rt(**STRETCH), hints_row, 100, 8, "HintList/Scroll"),
        label("Empty", "HintNone", size=32, color=DIM, rect=rt((0, 0.5), (1, 0.5), size=(-40, 120))),
    ]),
    obj("Detail", [rt((0.44, 0.15), (0.97, 0.88))], [
        label("Prompt", "HintChoose", size=34, color=DIM, rect=rt(**STRETCH, size=(-60, 0))),
        obj("Single", [rt(**STRETCH)], [label("Content", size=30, rect=rt(**STRETCH, size=(-40, -40)))], active=False),
        obj("Panel", [rt(**STRETCH), {"type": "ScrollListForShowHint", "fields": {
            "scrollForShowHintItems": H + "Detail/Panel/Scroll#RecyclingList", "uiHint": "~/HintUI#UIHint"}}], [
            scroll_list("Scroll", rt(**STRETCH), info_block, 380, 12, "Detail/Panel/Scroll"),
        ], active=False),
    ]),
    button("Close", rt((0.5, 0), pos=(0, 75), size=(420, 110)), "Close", "Tab · B", [call("ResumeGame")], key="Tab", pad="GamepadB"),
])
# The title hangs from the top edge.
hint["children"][0]["children"][0]["components"][0] = rt((0.5, 1), pos=(0, -70), size=(1000, 110))
hint["components"].append({"type": "UIHint", "fields": {
    "scrollListHintItem": H + "HintList#ScrollListHintItem", "scrollListForShowHint": H + "Detail/Panel#ScrollListForShowHint",
    "UIHintDetailScroll": H + "Detail/Panel/Scroll", "UIHintDetail": H + "Detail/Panel",
    "hintInfoTitle": H + "Detail/Prompt#Text", "hintInfoHintContent": H + "Detail/Single/Content#Text",
    "toggleBtnItems": H + "Tabs/Items#Toggle", "toggleBtnPuzzles": H + "Tabs/Puzzles#Toggle",
    "txtBtnItems": H + "Tabs/Items/Label#Text", "txtBtnPuzzles": H + "Tabs/Puzzles/Label#Text"}})

spray = overlay("GuestUsePepperSpray", [
    title("Title", "SprayHer", 300),
    label("CountDown", text="3", size=120, rect=rt((0.5, 0.5), pos=(0, 140), size=(300, 160))),
    label("Sprays", size=36, rect=rt((0.5, 0.5), pos=(0, 40), size=(600, 60))),
    column_button("Use", -100, "UsePepperSpray", "E · A", [call("UsePepperSpray", target="~/GuestUsePepperSpray#UIGuestToUsePepperSpray")],
                  key="E", pad="GamepadA"),
], color=[0.1, 0.0, 0.0, 0.55])
spray["components"].append({"type": "UIGuestToUsePepperSpray", "fields": {
    "txtCountDown": "~/GuestUsePepperSpray/SafeArea/CountDown#Text", "sprayTxt": "~/GuestUsePepperSpray/SafeArea/Sprays#Text"}})

savepoint = overlay("ContinuesWithSavePoint", [
    title("Title", "TimeUp", 300),
    label("Question", "ContinueFromSavePoint", size=42, rect=rt((0.5, 0.5), pos=(0, 160), size=(960, 120))),
    column_button("Continue", 0, "Continue", "Enter · A", [call("ContinuesGameWithSavePoint")], key="Return", pad="GamepadA"),
    column_button("Quit", -140, "QuitToMenu", "Esc · B", [call("QuitToMainMenu")], key="Escape", pad="GamepadB"),
])

ui_fields = {
    "GameUI": "~", "GamePlayUI": "~/SafeArea/GamePlayUI", "DeadUI": "~/DeadUI", "EndGameUI": "~/EndGameUI",
    "PauseGameUI": "~/PauseGameUI", "HintUI": "~/HintUI", "PopupConfirmPauseGameUI": "~/PauseGameUI/SafeArea/Confirm",
    "DeadUIContinues": "~/DeadUI/SafeArea/Continues", "PopupConfirmDeadUI": "~/DeadUI/SafeArea/Confirm",
    "GuestUsePepperSprayUI": "~/GuestUsePepperSpray", "ContinuesWithSavePointConfirmUI": "~/ContinuesWithSavePoint",
    "crouchBtn": P + "Crouch", "standBtn": P + "Stand", "useBtn": P + "Use", "hideBtn": P + "Hide",
    "getoutBtn": P + "GetOut", "dropBtn": P + "Drop", "helper": P + "Helper", "joystick": P + "Joystick#Joystick",
    "useLifePointBtn": "~/DeadUI/SafeArea/Continues/UseLifePoint#Button",
    "getLifePointBtn": "~/DeadUI/SafeArea/Continues/GetLifePoint#Button",
    "getLifePointBtnInPause": "~/PauseGameUI/SafeArea/GetLifePoint#Button",
    "lifePointTxt": "~/DeadUI/SafeArea/Continues/LifePoint#Text",
    "lifePointInPauseUI": "~/PauseGameUI/SafeArea/LifePoint#Text",
    "btnGetPointText": "~/DeadUI/SafeArea/Continues/GetLifePoint/Label#Text",
    "helperTxt": P + "Helper/Text#Text", "useOrGrabTxt": P + "UseLabel#Text", "scoreTimeTxt": P + "ScoreTime#Text",
    "countDownTimeTxt": P + "CountDownTime#Text", "itemNameTxt": P + "ItemName#Text",
    "pistonBulletTxt": P + "AttackNormal/Count#Text", "magnumBulletTxt": P + "AttackSpecial/Count#Text",
    "sprayTxt": P + "Spray/Count#Text", "pistonAttackBtn": P + "AttackNormal#GunAttackBtn",
    "magNumAttackBtn": P + "AttackSpecial#GunAttackBtn", "touchField": P + "LookArea#TouchField",
    "listItemCaringUI": P + "ListItemCaring",
}

# The location marker moves over the whole screen (not the safe area); it waits off
# the right edge until a hint's location is asked for.
marker = obj("LocationMarker", [rt((0, 0), pos=(3840, 1080), size=(90, 90)),
                                {"type": "Image", "fields": {"sprite": "ui/marker", "raycastTarget": False}},
                                {"type": "LocationView", "fields": {"textDistance": "~/LocationMarker/Distance#Text",
                                                                    "myRect": "~/LocationMarker#RectTransform"}}], [
    label("Distance", size=30, rect=rt((0.5, 0), pos=(0, -24), size=(160, 44)), fit=False),
])

hud = {"object": obj("HUD", [
    {"type": "Canvas", "fields": {"sortingOrder": 10, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}},
    {"type": "RectTransform"},
    {"type": "UIManager", "fields": ui_fields},
    {"type": "HintDataController", "fields": {"uiHint": "~/HintUI#UIHint"}},
], [safe([controls]), marker, pause, hint, spray, savepoint, dead, end])}

root = os.path.join(os.path.dirname(__file__), "..")
with open(os.path.join(root, "content/prefabs/HUD.json"), "w") as f:
    json.dump(hud, f, indent=1, ensure_ascii=False)
    f.write("\n")
