#!/usr/bin/env python3
"""Writes content/scenes/MainMenu.json and content/prefabs/HightScoreItem.json.

The menu and its popups share one look (a dimmed backdrop, a centred panel in the
safe area, rows of labelled controls), which is easier to keep consistent in code.
Edit here, run it, commit both files.
Canvas units: 1920x1080 on 16:9, about 1663x1247 on 4:3 and 1080x1920 on a 720x1280
screen, so every panel must fit inside 1080x1080 units.
"""
import json
import os

TEXT = "#d8cfbf"
DIM = [0.70, 0.66, 0.60, 1]
PANEL = [0.075, 0.068, 0.078, 0.96]
ROW = [0.13, 0.12, 0.13, 1]
SHADE = [0, 0, 0, 0.78]
ROOT = "MainMenuCanvas"
UPPER_LEFT, UPPER_CENTER, MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT = 0, 1, 3, 4, 5
PANEL_W, PANEL_H = 1000, 1030
LANGUAGES = [("English", "English"), ("Chinese", "中文"), ("German", "Deutsch"), ("Italia", "Italiano"),
             ("Portuguese", "Português"), ("Russian", "Русский"), ("Vietnamese", "Tiếng Việt")]


def rt(amin, amax=None, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax or amin),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def stretch(pad=0):
    return rt((0, 0), (1, 1), size=(-2 * pad, -2 * pad))


def obj(name, comps, children=(), active=True, tag=None):
    o = {"name": name, "layer": "UI", "components": comps}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def text_comp(text="", size=34, color=TEXT, align=MIDDLE_CENTER, fit=True):
    return {"type": "Text", "fields": {"text": text, "fontSize": size, "color": color, "alignment": align,
                                       "resizeTextForBestFit": fit, "raycastTarget": False}}


def label(name, term=None, text="", size=34, color=TEXT, align=MIDDLE_CENTER, rect=None, fit=True):
    comps = [rect or stretch(), text_comp(text, size, color, align, fit)]
    if term:
        comps.append({"type": "I18nText", "fields": {"key": term}})
    return obj(name, comps)


def call(target, op, arg=None, dynamic=False):
    c = {"target": target, "operation": op}
    if arg is not None:
        c["argument"] = arg
    if dynamic:
        c["dynamic"] = True
    return c


def button(name, rect, term=None, calls=(), text="", size=36, extra=()):
    return obj(name, [rect, {"type": "Button", "fields": {"onClick": list(calls)}}],
               [label("Label", term, text, size=size, rect=stretch(12))] + list(extra))


def toggle_row(name, y, term, path, calls=(), group=None, width=None):
    """A tick box with its label to its right, the whole row tappable."""
    fields = {"onValueChanged": list(calls)}
    if group:
        fields["group"] = group
    return obj(name, [rt((0, 1), (1 if width is None else 0, 1), pos=(40, y), size=(-80 if width is None else width, 64),
                         pivot=(0, 0.5)),
                      {"type": "Toggle", "fields": fields}],
               [label("Label", term, size=32, align=MIDDLE_LEFT, rect=rt((0, 0), (1, 1), pos=(72, 0), size=(-72, 0)))])


def slider_row(name, y, term, comps, lo, hi, calls=()):
    return obj(name, [rt((0.42, 1), (1, 1), pos=(0, y), size=(-40, 44), pivot=(0, 0.5)),
                      {"type": "Slider", "fields": {"minValue": lo, "maxValue": hi, "onValueChanged": list(calls)}}]
               + comps,
               [label("Label", term, size=32, align=MIDDLE_LEFT,
                      rect=rt((0, 0.5), (0, 0.5), pos=(-20, 0), size=(360, 64), pivot=(1, 0.5)))])


def popup(name, comps, panel_children, panel_comps=(), w=PANEL_W, h=PANEL_H, cancel=None):
    """A screen over the menu: a shade that takes every touch, a panel in the safe area."""
    nav = {"type": "UINavigator", "fields": {"onCancel": [call(f"{ROOT}/{name}#{cancel}", "OnClose")] if cancel else []}}
    panel = obj("Panel", [rt((0.5, 0.5), pos=(0, 0), size=(w, h)), {"type": "Image", "fields": {"color": PANEL}}]
                + list(panel_comps), panel_children)
    return obj(name, [stretch(), {"type": "Image", "fields": {"color": SHADE}}] + list(comps) + [nav],
               [obj("SafeArea", [stretch(), {"type": "SafeArea"}], [panel])], active=False)


def header(term):
    return label("Header", term, size=50, rect=rt((0, 1), (1, 1), pos=(0, -24), size=(-80, 80), pivot=(0.5, 1)))


def close_button(path, x=0, w=300):
    return button("Close", rt((0.5, 0), pos=(x, 30), size=(w, 76), pivot=(0.5, 0)), "Close")


P = f"{ROOT}/"


def menu():
    m = f"{ROOT}/Menu"
    left = obj("Left", [rt((0.5, 0.5), pos=(0, -60), size=(620, 640))], [
        button(n, rt((0.5, 1), pos=(0, -i * 106), size=(620, 88), pivot=(0.5, 1)), term, calls, size=40)
        for i, (n, term, calls) in enumerate([
            ("Play", "Play", []), ("Continue", "Continue", []), ("Settings", "Settings", []),
            ("HighScore", "HighScore", []), ("Rate", "RateGame", [call(f"{m}#MainMenuController", "OpenRating")]),
            ("Quit", "QuitGame", [call(f"{m}#MainMenuController", "QuitGame")])])])
    right = obj("Right", [rt((1, 0), pos=(-30, 24), size=(560, 190), pivot=(1, 0))], [
        obj("SignIn", [rt((1, 1), pos=(0, 0), size=(300, 70), pivot=(1, 1)),
                       {"type": "Button", "fields": {"onClick": [call(f"{m}#MainMenuController", "LogOutGameServices"),
                                                                 call(f"{m}/SafeArea/Right/SignIn#Auththentic", "Refresh")]}},
                       {"type": "Auththentic", "fields": {"txtConnect": f"{m}/SafeArea/Right/ConnectHint#Text",
                                                          "txtSave": f"{m}/SafeArea/Right/SaveHint#Text"}}],
            [label("Label", text="", size=32, rect=stretch(10))]),
        label("ConnectHint", "ConnectHint", size=24, color=DIM, align=MIDDLE_RIGHT,
              rect=rt((0, 1), (1, 1), pos=(0, -80), size=(0, 36), pivot=(0.5, 1))),
        label("SaveHint", "SaveHint", size=24, color=DIM, align=MIDDLE_RIGHT,
              rect=rt((0, 1), (1, 1), pos=(0, -118), size=(0, 36), pivot=(0.5, 1))),
        label("Version", size=22, color=DIM, align=MIDDLE_RIGHT, rect=rt((0, 0), (1, 0), size=(0, 30), pivot=(0.5, 0)))])
    logo = obj("Logo", [rt((0.5, 1), pos=(0, -40), size=(1000, 130), pivot=(0.5, 1)), text_comp("WRAITHMOOR", 96, "#c9bfae", fit=True)],
               [obj("Rule", [rt((0.5, 0), pos=(0, -6), size=(420, 3)), {"type": "Image", "fields": {"color": [0.45, 0.12, 0.1, 1]}}])])
    ctl = {"type": "MainMenuController", "fields": {
        "btnPlay": f"{m}/SafeArea/Left/Play#Button", "btnContinues": f"{m}/SafeArea/Left/Continue#Button",
        "btnSetting": f"{m}/SafeArea/Left/Settings#Button", "btnHightScore": f"{m}/SafeArea/Left/HighScore#Button",
        "objLeft": f"{m}/SafeArea/Left", "objRight": f"{m}/SafeArea/Right", "Logo": f"{m}/SafeArea/Logo",
        "_UISetting": P + "Settings", "_UILanguage": P + "Language", "_UICredits": P + "Credits",
        "_UIHightScore": P + "HighScores", "_UIGameMode": P + "GameMode", "_UIRating": P + "Rating",
        "_UIBrightness": P + "Brightness", "_UIMoreSettings": P + "MoreSettings", "_UIControls": P + "Controls",
        "canvasUI": ROOT, "backGround": P + "Backdrop", "versionTxt": f"{m}/SafeArea/Right/Version#Text"}}
    nav = {"type": "UINavigator", "fields": {"firstSelected": f"{m}/SafeArea/Left/Play#Button"}}
    return obj("Menu", [stretch(), ctl, nav], [obj("SafeArea", [stretch(), {"type": "SafeArea"}], [logo, left, right])])


def game_mode():
    g = f"{ROOT}/GameMode"
    panel = f"{g}/SafeArea/Panel"
    modes = [("Practice", "Practice"), ("Easy", "Easy"), ("Normal", "Normal"), ("Hard", "Hard"), ("Extreme", "Extreme")]
    mode_rows = [toggle_row(n, -140 - i * 74, term, panel, group=f"{panel}/Modes#ToggleGroup", width=380)
                 for i, (n, term) in enumerate(modes)]
    children = [header("GameModeTitle"),
                obj("Modes", [stretch(), {"type": "ToggleGroup"}], mode_rows),
                label("Rules", size=30, align=UPPER_LEFT, rect=rt((0.45, 1), (1, 1), pos=(0, -110), size=(-40, 370), pivot=(0, 1))),
                obj("Options", [stretch()], [
                    toggle_row("Blood", -530, "Blood", panel), toggle_row("PlayWithScore", -604, "PlayWithScore", panel),
                    toggle_row("SkipIntro", -678, "SkipIntro", panel)]),
                button("Start", rt((0.5, 0), pos=(170, 30), size=(300, 76), pivot=(0.5, 0)), "StartGame",
                       [call(f"{g}#UIGameMode", "TrackGameMode"), call(f"{g}#UIGameMode", "LoadSceneGamePlay")]),
                close_button(g, x=-170)]
    t = f"{panel}/Modes/"
    o = f"{panel}/Options/"
    ui = {"type": "UIGameMode", "fields": {
        "btnClose": f"{panel}/Close#Button", "txtGameRules": f"{panel}/Rules#Text",
        "practiceMode": t + "Practice#Toggle", "easyMode": t + "Easy#Toggle", "normalMode": t + "Normal#Toggle",
        "hardMode": t + "Hard#Toggle", "extremeMode": t + "Extreme#Toggle", "bloodToggle": o + "Blood#Toggle",
        "playWithScoreToggle": o + "PlayWithScore#Toggle", "introToggle": o + "SkipIntro#Toggle",
        "brightnessScreen": f"{ROOT}/Brightness"}}
    nav = popup("GameMode", [ui], children, cancel="UIGameMode")
    nav["components"][-1]["fields"]["firstSelected"] = f"{panel}/Start#Button"
    return nav


def settings():
    s = f"{ROOT}/Settings"
    panel = f"{s}/SafeArea/Panel"
    q = f"{panel}/Quality"
    gs = f"{panel}#GraphicsSetting"
    quality = obj("Quality", [rt((0.42, 1), (1, 1), pos=(0, -140), size=(-40, 56), pivot=(0, 0.5)), {"type": "ToggleGroup"}],
                  [label("Label", "Graphics", size=32, align=MIDDLE_LEFT,
                         rect=rt((0, 0.5), (0, 0.5), pos=(-20, 0), size=(360, 64), pivot=(1, 0.5)))] +
                  [obj(n, [rt((i / 3, 0), ((i + 1) / 3, 1), size=(-8, 0)),
                           {"type": "Toggle", "fields": {"group": f"{q}#ToggleGroup", "onValueChanged": [call(gs, "ApplyGraphics", i)]}}],
                       [label("Label", n, size=28, align=MIDDLE_LEFT, rect=rt((0, 0), (1, 1), pos=(56, 0), size=(-56, 0)))])
                   for i, n in enumerate(["Low", "Medium", "High"])])

    def switch(name, y, op):
        return obj(name, [rt((0.42, 1), pos=(0, y), size=(56, 56), pivot=(0, 0.5)),
                          {"type": "Toggle", "fields": {"onValueChanged": [call(gs, op, dynamic=True)]}}],
                   [label("Label", name, size=32, align=MIDDLE_LEFT,
                          rect=rt((0, 0.5), (0, 0.5), pos=(-20, 0), size=(360, 64), pivot=(1, 0.5)))])
    rows = [header("Settings"), quality,
            switch("FilmGrain", -214, "DisplayFilmGrain"), switch("ChromaticAberration", -288, "DisplayChromaticAberration"),
            slider_row("JoystickSize", -362, "JoystickSize", [{"type": "SliderJoystickSize"}], 0, 1),
            slider_row("Sensitivity", -436, "TouchSensitivity", [{"type": "SliderSensitivity"}], 0, 3),
            slider_row("Music", -510, "Music", [{"type": "SliderSound", "fields": {"Type": 0}}], 0.0001, 1,
                       [call(f"{panel}/Music#SliderSound", "SetLevelSound", dynamic=True)]),
            slider_row("Sound", -584, "Sound", [{"type": "SliderSound", "fields": {"Type": 1}}], 0.0001, 1,
                       [call(f"{panel}/Sound#SliderSound", "SetLevelSound", dynamic=True)]),
            label("LifePoints", size=32, align=MIDDLE_LEFT, rect=rt((0, 1), (0.5, 1), pos=(40, -668), size=(-40, 60), pivot=(0, 0.5))),
            button("GetLifePoint", rt((1, 1), pos=(-40, -668), size=(440, 70), pivot=(1, 0.5)), "GetLifePoint", size=30),
            button("Language", rt((0, 1), pos=(40, -760), size=(290, 76), pivot=(0, 0.5)), "Language", size=30),
            button("Credits", rt((0.5, 1), pos=(0, -760), size=(290, 76), pivot=(0.5, 0.5)), "Credits", size=30),
            button("Privacy", rt((1, 1), pos=(-40, -760), size=(290, 76), pivot=(1, 0.5)), "PrivacyPolicy", size=30),
            button("Brightness", rt((0, 1), pos=(40, -852), size=(445, 76), pivot=(0, 0.5)), "Brightness", size=30,
                   calls=[call(f"{ROOT}/Menu#MainMenuController", "OpenBrightness")]),
            button("MoreSettings", rt((1, 1), pos=(-40, -852), size=(445, 76), pivot=(1, 0.5)), "MoreSettings", size=30,
                   calls=[call(f"{ROOT}/Menu#MainMenuController", "OpenMoreSettings")]),
            close_button(s)]
    ui = {"type": "UISetting", "fields": {
        "btnClose": f"{panel}/Close#Button", "btnLanguage": f"{panel}/Language#Button",
        "btnCredits": f"{panel}/Credits#Button", "btnPrivacy": f"{panel}/Privacy#Button",
        "lifePointTxt": f"{panel}/LifePoints#Text", "btnWhatAdsLifePoint": f"{panel}/GetLifePoint#Button"}}
    graphics = {"type": "GraphicsSetting", "fields": {
        "toggles": [f"{q}/{n}#Toggle" for n in ["Low", "Medium", "High"]],
        "toggleFilmGrain": f"{panel}/FilmGrain#Toggle", "toggleChromaticAberration": f"{panel}/ChromaticAberration#Toggle"}}
    return popup("Settings", [ui], rows, [graphics], cancel="UISetting")


def language():
    l = f"{ROOT}/Language"
    opts = f"{l}/SafeArea/Panel/Options"
    rows = []
    for i, (name, shown) in enumerate(LANGUAGES):
        rows.append(obj(name, [rt((0, 1), (1, 1), pos=(0, -130 - i * 96), size=(-120, 80)),
                               {"type": "Button", "fields": {"onClick": [call(f"{opts}/{name}#SetLanguage", "ApplyLanguage", i),
                                                                          call(f"{opts}/{name}/Check#Toggle", "SetIsOn", True)]}},
                               {"type": "SetLanguage", "fields": {"_Language": name}}],
                        [obj("Check", [rt((0, 0.5), pos=(16, 0), size=(48, 48), pivot=(0, 0.5)),
                                       {"type": "Toggle", "fields": {"group": f"{opts}#ToggleGroup", "interactable": False}}]),
                         label("Label", text=shown, size=36, align=MIDDLE_LEFT, rect=rt((0, 0), (1, 1), pos=(84, 0), size=(-100, 0)))]))
    ui = {"type": "UILanguage", "fields": {"btnClose": f"{l}/SafeArea/Panel/Close#Button",
                                           "toggles": [f"{opts}/{n}/Check#Toggle" for n, _ in LANGUAGES]}}
    return popup("Language", [ui], [header("Language"), obj("Options", [stretch(), {"type": "ToggleGroup"}], rows),
                                    close_button(l)], w=760, h=920, cancel="UILanguage")


def credits():
    c = f"{ROOT}/Credits"
    ui = {"type": "UICredits", "fields": {"btnClose": f"{c}/SafeArea/Panel/Close#Button"}}
    return popup("Credits", [ui], [header("Credits"),
                                   label("Text", "CreditsText", size=36, align=UPPER_CENTER,
                                         rect=rt((0, 0), (1, 1), pos=(0, 10), size=(-120, -260))),
                                   close_button(c)], w=900, h=700, cancel="UICredits")


def rating():
    r = f"{ROOT}/Rating"
    panel = f"{r}/SafeArea/Panel"
    stars = [obj(f"Star{k}", [rt((0.5, 0.5), pos=((k - 3) * 130, 20), size=(110, 110)),
                              {"type": "Image", "fields": {"color": [1, 1, 1, 1]}},
                              {"type": "Button", "fields": {"onClick": [call(f"{r}#Rating", "ClickStar", k)]}}],
                 [label("Label", text=str(k), size=44, color="#2a2420", rect=stretch())]) for k in range(1, 6)]
    submit = obj("StarPanel", [stretch()], [label("Question", "RateQuestion", size=40, rect=rt((0, 1), (1, 1), pos=(0, -120), size=(-80, 80), pivot=(0.5, 1)))]
                 + stars + [button("Submit", rt((0.5, 0), pos=(170, 30), size=(300, 76), pivot=(0.5, 0)), "Submit",
                                   [call(f"{r}#Rating", "ClickSubmit")])])
    feedback = obj("FeedbackPanel", [stretch()], [
        label("Text", "FeedbackText", size=36, rect=rt((0, 0.5), (1, 1), pos=(0, -40), size=(-120, -120))),
        button("Send", rt((0.5, 0), pos=(170, 30), size=(300, 76), pivot=(0.5, 0)), "SendFeedback",
               [call(f"{r}#Rating", "SendFeedBack")])], active=False)
    ui = {"type": "Rating", "fields": {"btnClose": f"{panel}/Close#Button", "objRateSubmit": f"{panel}/StarPanel",
                                       "objFeedback": f"{panel}/FeedbackPanel",
                                       "btnStar": [f"{panel}/StarPanel/Star{k}#Button" for k in range(1, 6)]}}
    return popup("Rating", [ui], [header("RateGame"), submit, feedback, close_button(r, x=-170)], w=900, h=560,
                 cancel="Rating")


def high_scores():
    h = f"{ROOT}/HighScores"
    panel = f"{h}/SafeArea/Panel"
    sc = f"{panel}#ScrollHightScore"
    tabs = obj("Tabs", [rt((0, 1), (1, 1), pos=(0, -120), size=(-60, 64), pivot=(0.5, 1)), {"type": "ToggleGroup"}], [
        obj(n, [rt((i / 4, 0), ((i + 1) / 4, 1), size=(-10, 0)),
                {"type": "Toggle", "fields": {"group": f"{panel}/Tabs#ToggleGroup",
                                              "onValueChanged": [call(sc, f"OnToggle{n}Changed", dynamic=True)]}}],
            [label("Label", n, size=30, align=MIDDLE_LEFT, rect=rt((0, 0), (1, 1), pos=(60, 0), size=(-60, 0)))])
        for i, n in enumerate(["Easy", "Normal", "Hard", "Extreme"])])
    rows_h, visible = 72, 7
    lst = f"{panel}/List"
    template = {"name": "HightScoreItem", "prefab": "HightScoreItem"}
    list_obj = obj("List", [rt((0, 1), (1, 1), pos=(0, -200), size=(-60, rows_h * visible), pivot=(0.5, 1)),
                            {"type": "RectMask"},
                            # The d-pad moves the focus; the shoulders scroll.
                            {"type": "ScrollRect", "fields": {"content": f"{lst}/Content#RectTransform",
                                                              "upKey": "GamepadLeftShoulder",
                                                              "downKey": "GamepadRightShoulder"}},
                            {"type": "RecyclingList", "fields": {"rowTemplate": f"{lst}/Content/HightScoreItem",
                                                                 "rowHeight": rows_h - 8, "spacing": 8}}],
                   [obj("Content", [{"type": "RectTransform"}], [template])], active=False)
    local = obj("Local", [rt((0, 0), (1, 0), pos=(0, 126), size=(-60, 84), pivot=(0.5, 0)),
                          {"type": "Image", "fields": {"color": [0.2, 0.16, 0.12, 1]}}], [
        label("Rank", size=34, rect=rt((0, 0), (0, 1), pos=(10, 0), size=(110, -8), pivot=(0, 0.5))),
        obj("Picture", [rt((0, 0.5), pos=(130, 0), size=(64, 64), pivot=(0, 0.5)), {"type": "RawImage", "fields": {"color": [0.35, 0.35, 0.35, 1]}}]),
        label("Name", size=32, align=MIDDLE_LEFT, rect=rt((0, 0), (1, 1), pos=(210, 0), size=(-430, -8), pivot=(0, 0.5))),
        label("Time", size=32, align=MIDDLE_RIGHT, rect=rt((1, 0), (1, 1), pos=(-16, 0), size=(190, -8), pivot=(1, 0.5)))])
    loading = label("Loading", "Loading", size=34, color=DIM, rect=rt((0, 1), (1, 1), pos=(0, -200), size=(-60, 120), pivot=(0.5, 1)))
    loading["active"] = False
    notice = label("NoConnection", "NoConnection", size=36, rect=rt((0, 1), (1, 1), pos=(0, -220), size=(-120, 300), pivot=(0.5, 1)))
    notice["active"] = False
    scroll = {"type": "ScrollHightScore", "fields": {
        "scrollHightScore": f"{panel}/List#RecyclingList",
        "rankLocalUser": f"{panel}/Local/Rank#Text", "nameLocalUser": f"{panel}/Local/Name#Text",
        "timeLocalUser": f"{panel}/Local/Time#Text", "imgLocalUser": f"{panel}/Local/Picture#RawImage",
        "localPanel": f"{panel}/Local",
        "LoadingObject": f"{panel}/Loading", "WifiConnect": f"{panel}/NoConnection"}}
    ui = {"type": "UIHightScore", "fields": {"btnClose": f"{panel}/Close#Button", "btnEasyMode": f"{panel}/Tabs/Easy#Toggle"}}
    return popup("HighScores", [ui], [header("HighScore"), tabs, list_obj, loading, notice, local, close_button(h)],
                 [scroll], cancel="UIHightScore")


def brightness():
    b = f"{ROOT}/Brightness"
    panel = f"{b}/SafeArea/Panel"
    marks = [obj(f"Mark{i}", [rt((0.5, 0.5), pos=((i - 1) * 260, 0), size=(200, 200)),
                              {"type": "Image", "fields": {"color": [0.02, 0.02, 0.02, 1]}}]) for i in range(3)]
    # The marks sit on a black field, as the darkest corners of the house.
    children = [header("Brightness"),
                label("Hint", "BrightnessHint", size=34, rect=rt((0, 1), (1, 1), pos=(0, -110), size=(-100, 80), pivot=(0.5, 1))),
                obj("Marks", [rt((0, 1), (1, 1), pos=(0, -180), size=(-80, 240), pivot=(0.5, 1)),
                              {"type": "Image", "fields": {"color": [0, 0, 0, 1], "raycastTarget": False}}], marks),
                obj("Slider", [rt((0, 1), (1, 1), pos=(0, -520), size=(-160, 56)),
                               {"type": "Slider", "fields": {"minValue": -0.1, "maxValue": 0.3}}]),
                button("Done", rt((0.5, 0), pos=(0, 30), size=(300, 76), pivot=(0.5, 0)), "Done")]
    ui = {"type": "UIBrightness", "fields": {"slider": f"{panel}/Slider#Slider", "btnDone": f"{panel}/Done#Button",
                                             "marks": [f"{panel}/Marks/Mark{i}#Image" for i in range(3)]}}
    nav = popup("Brightness", [ui], children, w=900, h=680, cancel="UIBrightness")
    nav["components"][-1]["fields"]["firstSelected"] = f"{panel}/Slider#Slider"
    return nav


def more_settings():
    m = f"{ROOT}/MoreSettings"
    panel = f"{m}/SafeArea/Panel"

    def stored_slider(name, y, term, key, lo, hi, default):
        return slider_row(name, y, term, [{"type": "StoredSettingSlider", "fields": {"key": key, "defaultValue": default}}], lo, hi)
    rows = [header("MoreSettings"),
            stored_slider("FieldOfView", -150, "FieldOfView", "FieldOfView", 50, 90, 60),
            stored_slider("MouseSensitivity", -240, "MouseSensitivity", "MouseSensitivity", 0.1, 3, 1),
            obj("InvertLook", [rt((0.42, 1), pos=(0, -330), size=(56, 56), pivot=(0, 0.5)), {"type": "Toggle"},
                               {"type": "StoredSettingToggle", "fields": {"key": "InvertLook"}}],
                [label("Label", "InvertLook", size=32, align=MIDDLE_LEFT,
                       rect=rt((0, 0.5), (0, 0.5), pos=(-20, 0), size=(360, 64), pivot=(1, 0.5)))]),
            stored_slider("SubtitleSize", -420, "SubtitleSize", "SubtitleSize", 0.75, 1.5, 1),
            stored_slider("SubtitleBackground", -510, "SubtitleBackground", "SubtitleBackground", 0, 1, 0.6),
            # On software GL the scene's resolution follows the frame budget; the renderer reads this key.
            obj("DynamicRenderScale", [rt((0.42, 1), pos=(0, -600), size=(56, 56), pivot=(0, 0.5)), {"type": "Toggle"},
                                       {"type": "StoredSettingToggle", "fields": {"key": "DynamicRenderScale", "defaultValue": True}}],
                [label("Label", "DynamicRenderScale", size=32, align=MIDDLE_LEFT,
                       rect=rt((0, 0.5), (0, 0.5), pos=(-20, 0), size=(360, 64), pivot=(1, 0.5)))]),
            button("Controls", rt((0.5, 1), pos=(0, -690), size=(440, 76)), "Controls", size=30,
                   calls=[call(f"{ROOT}/Menu#MainMenuController", "OpenControls")]),
            close_button(m)]
    ui = {"type": "UIBase", "fields": {"btnClose": f"{panel}/Close#Button"}}
    return popup("MoreSettings", [ui], rows, w=1000, h=880, cancel="UIBase")


ACTIONS = ["Use", "Crouch", "Hint", "Drop", "Hide", "Attack", "Pause"]


def controls():
    c = f"{ROOT}/Controls"
    panel = f"{c}/SafeArea/Panel"
    rows = []
    for i, a in enumerate(ACTIONS):
        y = -140 - i * 82
        rows.append(obj(a, [rt((0, 1), (1, 1), pos=(0, y), size=(-80, 70))], [
            label("Label", a, size=32, align=MIDDLE_LEFT, rect=rt((0, 0), (0.36, 1), size=(-10, 0))),
            button("Key", rt((0.36, 0), (0.66, 1), size=(-16, 0)), text="", size=28),
            button("Pad", rt((0.66, 0), (1, 1), size=(-16, 0)), text="", size=24)]))
    children = [header("Controls")] + rows + [
        label("Message", size=30, color=[0.95, 0.7, 0.45, 1], rect=rt((0, 0), (1, 0), pos=(0, 118), size=(-80, 60), pivot=(0.5, 0))),
        button("Reset", rt((0.5, 0), pos=(170, 30), size=(300, 76), pivot=(0.5, 0)), "ResetDefaults", size=30),
        close_button(c, x=-170)]
    ui = {"type": "UIControls", "fields": {
        "btnClose": f"{panel}/Close#Button", "btnReset": f"{panel}/Reset#Button", "message": f"{panel}/Message#Text",
        "keyButtons": [f"{panel}/{a}/Key#Button" for a in ACTIONS], "padButtons": [f"{panel}/{a}/Pad#Button" for a in ACTIONS]}}
    return popup("Controls", [ui], children, w=1000, h=900, cancel="UIControls")


def row_prefab():
    return obj("HightScoreItem", [rt((0, 1), (1, 1), size=(0, 64), pivot=(0.5, 1)),
                                  {"type": "Image", "fields": {"color": [0.24, 0.2, 0.14, 1]}},
                                  {"type": "HightScoreItem", "fields": {
                                      "rankText": "~/Rank#Text", "nameText": "~/Name#Text",
                                      "timeText": "~/Time#Text", "imgComponent": "~/Picture#RawImage",
                                      "rankImage": "~/Badge#Image", "background": "~#Image"}}], [
        obj("Badge", [rt((0, 0.5), pos=(18, 0), size=(52, 52), pivot=(0, 0.5)), {"type": "Image", "fields": {"color": [1, 0.682, 0, 1]}}]),
        label("Rank", size=30, rect=rt((0, 0), (0, 1), pos=(10, 0), size=(70, -6), pivot=(0, 0.5))),
        obj("Picture", [rt((0, 0.5), pos=(96, 0), size=(56, 56), pivot=(0, 0.5)), {"type": "RawImage", "fields": {"color": [0.35, 0.35, 0.35, 1]}}]),
        label("Name", size=30, align=MIDDLE_LEFT, rect=rt((0, 0), (1, 1), pos=(168, 0), size=(-380, -6), pivot=(0, 0.5))),
        label("Time", size=30, align=MIDDLE_RIGHT, rect=rt((1, 0), (1, 1), pos=(-16, 0), size=(180, -6), pivot=(1, 0.5)))])


def scene():
    canvas = obj(ROOT, [{"type": "Canvas"}, {"type": "RectTransform"}], [
        obj("Backdrop", [stretch(), {"type": "Image", "fields": {"color": "#070608"}}]),
        menu(), game_mode(), settings(), high_scores(), rating(), language(), credits(), more_settings(),
        controls(), brightness()], tag="Canvas")
    return {"objects": [
        canvas,
        {"name": "GlobalVolume", "components": [{"type": "PostProcessVolume", "fields": {
            "isGlobal": True, "weight": 1, "profile": {"filmGrain": {"active": True, "intensity": 0.35, "size": 1.2},
                                                        "chromaticAberration": {"active": True, "intensity": 0.25},
                                                        "vignette": {"active": True, "intensity": 0.4}}}}]},
        {"name": "SceneFlow", "components": [{"type": "SceneFlow"}]}]}


def write(path, value):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, indent=2, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    content = os.path.join(here, "..", "content")
    write(os.path.join(content, "scenes", "MainMenu.json"), scene())
    write(os.path.join(content, "prefabs", "HightScoreItem.json"), {"object": row_prefab()})
