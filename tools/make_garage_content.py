#!/usr/bin/env python3
"""Writes the garage's content: the item templates of the four accessory kinds (GearBox0..6,
Pedals0..6, SteeringWheel0..6, Sticker0..35, each with its root named by its item number and a
StickerPrice) and content/templates/MenuGarage.json (the display car on its platform, the room
decorations, the shop's menus and displays and the garage panel).

The item lists, prices and layout are tables here, so the 57 templates and the 57 tiles of the
panel stay in step. Run it from the repository root, then tools/compact_content.py is not needed:
the files are written in the compact layout.

Usage: tools/make_garage_content.py
"""
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEMPLATES = os.path.join(ROOT, "content", "templates")

# Prices in coins, by item number (item 0 of every kind is everybody's).
ITEM_PRICES = [0, 150, 300, 500, 800, 1200, 2000]
STICKER_PRICES = [0] + [100 + 50 * ((n - 1) % 12) + 250 * ((n - 1) // 12) for n in range(1, 36)]

# (kind, template prefix, count, select menu, display, toggle handler, equip, buy, tab label)
KINDS = [
    ("GearBoxes", "GearBox", 7, "GearBoxesSelectMenu", "GearBoxesUiDisplay", "GearBoxSelected", "GearBoxEquip",
     "BuyGearbox", "Gear Lever"),
    ("Pedals", "Pedals", 7, "PedalsSelectMenu", "PedalsUiDisplay", "PedalsSelected", "PedalsEquip", "BuyPedals",
     "Pedals"),
    ("SteeringWheel", "SteeringWheel", 7, "SteeringWheelSelectMenu", "SteeringWheelUiDisplay",
     "SteeringWheelSelected", "SteeringWheelEquip", "BuySteeringWheel", "Wheel"),
    ("Sticker", "Sticker", 36, "StickerSelectMenu", "StickerUiDisplay", "StickerSelected", "StickerEquip",
     "BuySticker", "Stickers"),
]

# The sticker decal's size in the holder's units: holders are scaled so it covers a car roof.
DECAL_SIZE = 4.2

# Text alignments in the order of the engine's TextAnchor.
ALIGNMENTS = ["UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
              "LowerCenter", "LowerRight"]

WHITE = [1, 1, 1, 1]
PANEL = [0.07, 0.09, 0.14, 0.86]
TILE = [0.93, 0.93, 0.96, 1]
ACCENT = [0.98, 0.76, 0.16, 1]
INK = [0.16, 0.1, 0.04, 1]


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax)}
    if pivot is not None:
        r["pivot"] = list(pivot)
    if list(pos) != [0, 0]:
        r["anchoredPosition"] = list(pos)
    r["sizeDelta"] = list(size)
    return r


def stretch(pad=0):
    return rect((0, 0), (1, 1), size=(-2 * pad, -2 * pad))


def image(sprite=None, color=WHITE, raycast=None):
    i = {"type": "Image"}
    if sprite:
        i["sprite"] = sprite
    i["color"] = color
    if raycast is not None:
        i["raycastTarget"] = raycast
    return i


def text(t, size, color=WHITE, align=None):
    x = {"type": "Text", "text": t, "fontSize": size, "color": color}
    if align:
        x["alignment"] = ALIGNMENTS.index(align)
    return x


def obj(name, components, children=None, oid=None, active=None, rotation=None, position=None, scale=None):
    o = {"name": name}
    if oid:
        o["id"] = oid
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    o["components"] = components
    if children:
        o["children"] = children
    return o


def button(name, label, amin, amax, pos, size, calls, color=ACCENT, oid=None, label_color=INK, font=44,
           sprite="pill", pivot=None, cancel=False):
    oid = oid or name[0].lower() + name[1:]
    comps = [rect(amin, amax, pos, size, pivot), image(sprite, color),
             {"type": "Button", "onClick": calls, "targetGraphic": oid,
              "colors": {"normalColor": color, "pressedColor": [c * 0.85 for c in color[:3]] + [1],
                         "disabledColor": color}}]
    if cancel:  # Escape and the gamepad's B press the topmost visible one of these
        comps[2]["cancel"] = True
    children = [obj("Label", [stretch(), text(label, font, label_color)])] if label else None
    return obj(name, comps, children, oid=oid)


def call(target, method, arg=None):
    c = {"target": target, "call": method}
    if arg is not None:
        c["arg"] = arg
    return c


# ---- item templates ------------------------------------------------------------------------

def item_pictures(prefix, n):
    """The picture objects of item n, laid out in a holder of any size (anchors keep proportions)."""
    if prefix == "GearBox":
        return [obj("Lever", [rect((0.32, 0.04), (0.68, 0.96)), image("gear_forward_%d" % n, raycast=False)])]
    if prefix == "Pedals":
        return [obj("Brake", [rect((0.08, 0.2), (0.5, 0.66)), image("brake_%d" % n, raycast=False)]),
                obj("Accelerator", [rect((0.56, 0.08), (0.88, 0.92)), image("accelerator_%d" % n, raycast=False)])]
    if prefix == "SteeringWheel":
        return [obj("Wheel", [rect((0.04, 0.04), (0.96, 0.96)), image("steering_wheel_%d" % n, raycast=False)])]
    return [obj("Picture", [rect((0.06, 0.06), (0.94, 0.94)), image("sticker_%d" % n, raycast=False)], oid="picture"),
            obj("Decal", [{"type": "MeshRenderer", "mesh": "plane", "size": [DECAL_SIZE, 1, DECAL_SIZE],
                           "meshRotation": [-90, 0, 0], "materials": ["StickerDecal"], "castShadows": False}],
                oid="decal")]


def item_template(prefix, n, price):
    comps = [stretch(), {"type": "StickerPrice", "Price": price}]
    if prefix == "Sticker":
        comps.append({"type": "StickerDecal", "_picture": "picture", "_decal": "decal"})
    return {"root": obj(str(n), comps, item_pictures(prefix, n))}


def write(path, doc):
    with open(path, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "compact_content.py"), path], check=True)


# ---- the display car ---------------------------------------------------------------------------

# Room cars: (object, body scale, body height, wheel scale). Roofs sit where the display manager
# puts the sticker holder for that room (holder y in StickerSpace units x 0.11 + 0.037 m).
CARS = [("MuscleCar", [1.0, 0.95, 1.12], 0.0625, 1.0, True),
        ("JeepCar", [1.06, 1.42, 0.96], 0.075, 1.3, False),
        ("SupraCar", [1.0, 0.83, 1.06], 0.0625, 0.95, False),
        ("VanCar", [1.02, 1.7, 1.12], 0.0625, 1.05, False),
        ("BmwCar", [1.0, 1.1, 1.0], 0.0625, 1.0, False)]
ROOMS = ["Easy", "Medium", "Hard", "VeryHard", "UltraHard"]


def display_car(name, body, height, wheel, active):
    o = {"template": "DisplayCar", "name": name, "id": name[0].lower() + name[1:]}
    if not active:
        o["active"] = False
    ov = {"Body": {"position": [0, height, 0], "MeshRenderer": {"size": body}}}
    for w in ["WheelFL", "WheelFR", "WheelRL", "WheelRR"]:
        x = 0.075 * body[0] * (1 if w.endswith("R") else -1)
        z = 0.105 * body[2] * (1 if w[5] == "F" else -1)
        ov[w] = {"position": [round(x, 4), round(0.04 * wheel, 4), round(z, 4)], "scale": [wheel, wheel, wheel]}
    o["overrides"] = ov
    return o


def decorations():
    """One small group of props per room around the platform."""
    def prop(name, mesh, pos, size, mat, rot=None):
        c = {"type": "MeshRenderer", "mesh": mesh, "size": size, "materials": [mat], "isStatic": False}
        if mesh == "roundedBox":
            c["radius"] = 0.2
        return obj(name, [c], position=pos, rotation=rot)
    groups = [
        [prop("Cushion", "roundedBox", [-0.32, 0.04, 0.22], [0.2, 0.08, 0.2], "SofaFabric", [0, 20, 0]),
         prop("Book", "box", [0.3, 0.015, 0.25], [0.12, 0.03, 0.17], "ToyBlue", [0, -15, 0])],
        [prop("Mug", "cylinder", [-0.3, 0.05, 0.2], [0.08, 0.1, 0.08], "ToyWhite"),
         prop("Plate", "cylinder", [0.3, 0.006, 0.22], [0.2, 0.012, 0.2], "ToyWhite")],
        [prop("Tyre", "cylinder", [-0.32, 0.035, 0.2], [0.16, 0.07, 0.16], "Tyre"),
         prop("Toolbox", "box", [0.3, 0.04, 0.24], [0.18, 0.08, 0.1], "ToyRed", [0, 25, 0])],
        [prop("Block", "box", [-0.3, 0.035, 0.2], [0.07, 0.07, 0.07], "ToyYellow", [0, 30, 0]),
         prop("Ball", "sphere", [0.3, 0.05, 0.22], [0.1, 0.1, 0.1], "ToyGreen")],
        [prop("Crate", "box", [-0.32, 0.06, 0.22], [0.16, 0.12, 0.16], "RampWood", [0, 10, 0]),
         prop("Trunk", "roundedBox", [0.32, 0.05, 0.24], [0.2, 0.1, 0.12], "ToyPurple", [0, -20, 0])],
    ]
    return [obj(room + "Decor", [], g, oid=room.lower() + "Decor", active=(i == 0))
            for i, (room, g) in enumerate(zip(ROOMS, groups))]


# ---- the garage panel ----------------------------------------------------------------------

def tile_grid(kind, prefix, count, handler, menu_id):
    cols, tile, gap = (6, 80, 8) if count > 7 else (3, 150, 14)
    tiles = []
    for n in range(count):
        r, c = divmod(n, cols)
        tid = "%sTile%d" % (kind[0].lower() + kind[1:], n)
        pictures = item_pictures(prefix, n)[:1] if prefix == "Sticker" else item_pictures(prefix, n)
        for pic in pictures:
            pic.pop("id", None)  # ids belong to the item template's own copy
        tiles.append(obj(str(n), [
            rect((0, 1), (0, 1), (c * (tile + gap), -r * (tile + gap)), (tile, tile), pivot=(0, 1)),
            image("rounded", TILE),
            {"type": "Toggle", "targetGraphic": tid, "group": "grid" + kind,
             "colors": {"normalColor": TILE, "pressedColor": [0.75, 0.8, 0.9, 1], "disabledColor": TILE},
             "onValueChanged": [call(menu_id, "%s.%s" % (kind_menu(kind), handler), {"ref": tid})]},
            {"type": "ShopItemLock", "_kind": kind, "_itemNumber": n, "_lock": tid + "Lock"}],
            [obj("Item", [stretch(6)], pictures),
             obj("Lock", [rect((1, 0), (1, 0), (-4, 4), (tile * 0.34, tile * 0.34), pivot=(1, 0)),
                          image("circle", [0.09, 0.12, 0.2, 0.88], False)],
                 [obj("Icon", [stretch(tile * 0.07), image("lock", WHITE, False)])], oid=tid + "Lock")],
            oid=tid))
    width = cols * tile + (cols - 1) * gap
    return obj("ItemGrid", [rect((0, 1), (0, 1), (60, -240), (width, width), pivot=(0, 1)),
                            {"type": "ToggleGroup", "allowSwitchOff": True}], tiles, oid="grid" + kind)


def kind_menu(kind):
    return [k[3] for k in KINDS if k[0] == kind][0]


def popup(name, oid, message, buttons):
    return obj(name, [stretch(), image(None, [0, 0, 0, 0.55]), {"type": "ShopPanel"}], [
        obj("Box", [rect((0.5, 0.5), (0.5, 0.5), size=(760, 380)), image("rounded", [0.12, 0.15, 0.22, 0.97])], [
            obj("Message", [rect((0, 1), (1, 1), (0, -40), (-60, 160), pivot=(0.5, 1)), text(message, 52)])] + buttons)
    ], oid=oid, active=False)


# The preview column of a page: centred at this x from the screen's left edge, reference pixels.
PREVIEW_X = 860
TOP_LEFT = ((0, 1), (0, 1))


def at(x, y, w, h):
    """A rectangle hung from the top-left corner by its top centre."""
    return rect(TOP_LEFT[0], TOP_LEFT[1], (x, y), (w, h), pivot=(0.5, 1))


def page(kind, prefix, count, menu, display, handler, equip, buy, label, active):
    k = kind[0].lower() + kind[1:]
    menu_id = k + "Menu"
    arrow = [0.2, 0.24, 0.32, 1]
    prev = button(kind + "PreviousButton", None, TOP_LEFT[0], TOP_LEFT[1], (PREVIEW_X - 205, -265), (96, 96),
                  [call(menu_id, menu + ".PreviousStickerButton")], color=[0.9, 0.92, 0.96, 1], sprite="circle",
                  pivot=(0.5, 1))
    prev["children"] = [obj("Arrow", [stretch(20), image("arrow", arrow, False)], rotation=[0, 0, 90])]
    nxt = button(kind + "NextButton", None, TOP_LEFT[0], TOP_LEFT[1], (PREVIEW_X + 205, -265), (96, 96),
                 [call(menu_id, menu + ".NextStickerButton")], color=[0.9, 0.92, 0.96, 1], sprite="circle",
                 pivot=(0.5, 1))
    nxt["children"] = [obj("Arrow", [stretch(20), image("arrow", arrow, False)], rotation=[0, 0, -90])]
    children = [
        obj("PageTitle", [rect(TOP_LEFT[0], TOP_LEFT[1], (60, -165), (500, 60), pivot=(0, 1)),
                          text(label, 44, [1, 0.86, 0.24, 1], "MiddleLeft")]),
        tile_grid(kind, prefix, count, handler, menu_id),
        obj("PreviewFrame", [at(PREVIEW_X, -165, 300, 300), image("rounded", TILE)], [
            obj("ItemHolder", [stretch(18)], oid=k + "Holder"),
            obj("EquippedIcon", [rect((1, 1), (1, 1), (-10, -10), (72, 72), pivot=(1, 1)),
                                 image("circle", [0.34, 0.72, 0.16, 1], False)],
                [obj("Check", [stretch(12), image("check", WHITE, False)])], oid=k + "Equipped")]),
        prev, nxt,
        obj("PriceLabel", [at(PREVIEW_X, -490, 460, 64), text("Buy for 0$", 46)], oid=k + "Price"),
        button(kind + "BuyButton", "Buy", TOP_LEFT[0], TOP_LEFT[1], (PREVIEW_X - 132, -575), (250, 100),
               [call(menu_id, menu + ".StickerBuyConfirmationUi")], oid=k + "Buy", pivot=(0.5, 1)),
        obj(kind + "EquipButton", [at(PREVIEW_X + 132, -575, 250, 100), image("pill", ACCENT),
                                   {"type": "Button", "onClick": [call(menu_id, "%s.%s" % (menu, equip))],
                                    "targetGraphic": k + "Equip"}],
            [obj("Label", [stretch(), text("Equip", 38, INK)], oid=k + "EquipLabel")], oid=k + "Equip"),
        popup(kind + "BuyConfirmation", k + "Confirm", "Buy this item?", [
            button(kind + "BuyYesButton", "Yes", (0.5, 0), (0.5, 0), (-170, 50), (280, 110),
                   [call(menu_id, "%s.%s" % (menu, buy)), call(k + "Confirm", "ShopPanel.Hide")], pivot=(0.5, 0)),
            button(kind + "BuyNoButton", "No", (0.5, 0), (0.5, 0), (170, 50), (280, 110),
                   [call(k + "Confirm", "ShopPanel.Hide")], color=[0.8, 0.82, 0.86, 1], pivot=(0.5, 0),
                   cancel=True)]),
        popup(kind + "NotEnoughCoins", k + "Short", "Not enough coins", [
            button(kind + "NotEnoughOkButton", "OK", (0.5, 0), (0.5, 0), (0, 50), (280, 110),
                   [call(k + "Short", "ShopPanel.Hide")], pivot=(0.5, 0), cancel=True)]),
    ]
    if kind == "Sticker":
        children.insert(7, obj("HideStickerToggle", [
            at(PREVIEW_X, -705, 500, 72),
            {"type": "Toggle", "graphic": "hideStickerCheck", "targetGraphic": "hideStickerBox",
             "onValueChanged": [call("stickerDisplayManager", "StickerDisplayManager.StickerDisplayToggle")]}], [
            obj("Box", [rect((0, 0.5), (0, 0.5), (36, 0), (64, 64)), image("rounded", TILE)], [
                obj("Check", [stretch(8), image("check", [0.2, 0.6, 0.16, 1], False)], oid="hideStickerCheck")],
                oid="hideStickerBox"),
            obj("Label", [rect((0, 0), (1, 1), (50, 0), (-100, 0)), text("Hide sticker on car", 34, WHITE, "MiddleLeft")])],
            oid="hideStickerToggle"))
    return obj(kind + "Page", [stretch(), {"type": "ShopPanel"}], children, oid=k + "Page", active=active)


def logic(kind, prefix, count, menu, display):
    """The menu and display of a kind, on objects that stay active so the display car always
    wears the equipped sticker and the keys exist from the menu's first frame."""
    k = kind[0].lower() + kind[1:]
    disp = {"type": display, "Stickers": ["%s%d" % (prefix, n) for n in range(count)],
            "_stickerUIHolder": k + "Holder", "_priceUiSticker": k + "Price"}
    if kind == "Sticker":
        disp["_stickerUIHolderCar"] = "stickerHolderCar"
    return [
        obj(display, [disp]),
        obj(menu, [{"type": menu, "_stickersAmount": count, "_stickerBuyConfirmation": k + "Confirm",
                    "_notEnoughCoinsInfo": k + "Short", "_buyStickerButton": k + "Buy",
                    "_equipStickerButton": k + "Equip", "_equipedButtonText": k + "EquipLabel",
                    "_equippedIcon": k + "Equipped"}], oid=k + "Menu"),
    ]


def garage_panel():
    tabs = []
    for i, (kind, *_rest) in enumerate(KINDS):
        shows = [call(k[0][0].lower() + k[0][1:] + "Page", "ShopPanel." + ("Show" if k[0] == kind else "Hide"))
                 for k in KINDS]
        tabs.append(button(kind + "Tab", KINDS[i][8], (0, 1), (0, 1), (30 + i * 262, -30), (250, 84), shows,
                           color=[0.86, 0.9, 0.98, 1], font=36, sprite="rounded", pivot=(0, 1)))
    light = [0.86, 0.9, 0.98, 1]
    return obj("GaragePanel", [stretch(), {"type": "ShopPanel"}, {"type": "ItemDisable"}], [
        # Catches the finger everywhere the panels leave free: it turns the car and keeps the home
        # screen's buttons under the garage from being pressed.
        obj("GarageCarArea", [stretch(), {"type": "EventTrigger",
                                          "pointerEnter": [call("carRotation", "CarRotationManager.CarAreaPointerEnter")],
                                          "pointerExit": [call("carRotation", "CarRotationManager.CarAreaPointerExit")]}]),
        # The car stays in view on the right: the panel takes the left 1100 reference pixels.
        obj("LeftPanel", [rect((0, 0), (0, 1), (30, 0), (1100, -60), pivot=(0, 0.5)), image("rounded", PANEL)], tabs),
        obj("CoinsBar", [rect((1, 1), (1, 1), (-40, -150), (300, 90), pivot=(1, 1)), image("pill", PANEL)], [
            obj("CoinIcon", [rect((0, 0.5), (0, 0.5), (50, 0), (70, 70)), image("coin", WHITE, False)]),
            obj("CoinsText", [rect((0, 0), (1, 1), (50, 0), (-120, 0)),
                              text("0", 48, [1, 0.86, 0.24, 1], "MiddleLeft"),
                              {"type": "CoinsDisplay", "Coins": "garageCoins"}], oid="garageCoins")]),
        button("GarageBackButton", "Back", (1, 1), (1, 1), (-40, -40), (210, 90),
               [call("garagePanel", "ShopPanel.Hide")], color=light, font=40, sprite="pill", pivot=(1, 1),
               cancel=True),
    ] + [page(*k[:9], active=(i == 0)) for i, k in enumerate(KINDS)], oid="garagePanel", active=False)


def car_paint():
    """The menu car wears the equipped sticker's paint: the same table the player's car reads,
    copied from PlayerCar.json so the two never differ."""
    with open(os.path.join(TEMPLATES, "PlayerCar.json")) as f:
        car = json.load(f)
    found = []

    def walk(o):
        for c in o.get("components", []):
            if c.get("type") == "CarColorMaterial":
                found.append(c)
        for ch in o.get("children", []):
            walk(ch)
    walk(car["root"])
    return obj("CarPaint", [dict(found[0])])


def menu_garage():
    holder_children = [
        obj("Platform", [{"type": "MeshRenderer", "mesh": "cylinder", "size": [0.44, 0.016, 0.44],
                          "center": [0, -0.008, 0], "materials": ["GaragePlatformEasy"], "segments": 48}], oid="platform")]
    holder_children += [display_car(*c) for c in CARS]
    holder_children.append(obj("StickerSpace", [], [obj("StickerHolderCar", [], oid="stickerHolderCar")],
                               position=[0, 0.037, -0.05], scale=[0.11, 0.11, 0.11]))
    cars = {f: c[0][0].lower() + c[0][1:] for f, c in zip(["_muscleCar", "_jeepCar", "_supraCar", "_vanCar", "_bmwpCar"], CARS)}
    manager = dict({"type": "CarDisplayManager"}, **cars)
    manager.update({"_stickerUiHolderCar": "stickerHolderCar",
                    "_sceneObjects": [r.lower() + "Decor" for r in ROOMS],
                    "_platformMaterial": ["GaragePlatform" + r for r in ROOMS], "_platform": "platform"})
    shop = []
    for k in KINDS:
        shop += logic(k[0], k[1], k[2], k[3], k[4])
    shop.append(obj("StickerDisplayManager", [{"type": "StickerDisplayManager", "_stickerDisplayOffToggle": "hideStickerToggle",
                                               "_stickerUiHolderCar": "stickerHolderCar"}], oid="stickerDisplayManager"))
    root = obj("MenuGarage", [], [
        obj("CarDisplayHolder", [], holder_children, oid="carHolder", position=[0.02, 0, 0.05], rotation=[0, 150, 0]),
        obj("RoomDecorations", [], decorations()),
        car_paint(),
        obj("CarDisplayManager", [manager]),
        obj("CarRotationManager", [{"type": "CarRotationManager", "_carDisplayHolder": "carHolder", "_rotationSpeed": 0.3}],
            oid="carRotation"),
        obj("Shop", [], shop),
        obj("CarAreaCanvas", [{"type": "Canvas", "sortingOrder": -1}, {"type": "RectTransform"}], [
            obj("CarArea", [rect((0.3, 0.15), (0.7, 0.8)), {"type": "EventTrigger",
                            "pointerEnter": [call("carRotation", "CarRotationManager.CarAreaPointerEnter")],
                            "pointerExit": [call("carRotation", "CarRotationManager.CarAreaPointerExit")]}])]),
        obj("GarageCanvas", [{"type": "Canvas", "sortingOrder": 5}, {"type": "RectTransform"}], [garage_panel()]),
    ])
    return {"root": root}


def main():
    for kind, prefix, count, *_ in KINDS:
        prices = STICKER_PRICES if prefix == "Sticker" else ITEM_PRICES
        for n in range(count):
            write(os.path.join(TEMPLATES, "%s%d.json" % (prefix, n)), item_template(prefix, n, prices[n]))
    write(os.path.join(TEMPLATES, "MenuGarage.json"), menu_garage())


if __name__ == "__main__":
    main()
