#!/usr/bin/env python3
"""Writes the first drafts of the four mission maps (assets/levels/mission1..4.tmj) and the
arena used by tests. The .tmj files are the source from then on: open them in Tiled, move
things, save. Run this again only to start a map over; it overwrites them.

    python3 tools/make_maps.py [OUT_DIR]

Tiles come from tileset.tsj (written by tools/export_content), in its order. Objects name a
class of the game (player_start, zombie, crate, fuel_can, key, gate, flashlight,
wall_search_light, safe_zone, finish_zone, mission_controller, boss, pickups by tag)."""
import json
import os
import random
import sys

T = 64  # pixels of a tile
TILES = ["tile_floor_asphalt", "tile_floor_asphalt_line", "tile_floor_asphalt_cracked", "tile_floor_manhole",
         "tile_floor_concrete", "tile_floor_grass", "tile_floor_dirt", "tile_floor_sidewalk",
         "tile_wall_brick", "tile_wall_concrete", "tile_wall_metal", "tile_wall_hedge", "tile_wall_barrier",
         "tile_wall_wood", "tile_wall_stone", "dark_wall"]
GID = {name.replace("tile_floor_", "f_").replace("tile_wall_", "w_"): i + 1 for i, name in enumerate(TILES)}


class Map:
    def __init__(self, width, height, seed):
        self.w, self.h = width, height
        self.rng = random.Random(seed)
        self.ground = [GID["f_asphalt"]] * (width * height)
        self.walls = [0] * (width * height)
        self.barriers = [0] * (width * height)
        self.objects = []
        self.next_id = 1
        self.start = None  # the player start's tile: hordes keep their distance

    # --- tiles ------------------------------------------------------------------------
    def floor(self, x0, y0, x1, y1, tile):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.ground[y * self.w + x] = GID[tile]

    def wall(self, x0, y0, x1, y1, tile="w_brick"):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.walls[y * self.w + x] = GID[tile]

    def clear(self, x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.walls[y * self.w + x] = 0

    def building(self, x0, y0, x1, y1, tile="w_brick"):
        """A solid block with a sidewalk ring around it."""
        self.floor(max(0, x0 - 1), max(0, y0 - 1), min(self.w - 1, x1 + 1), min(self.h - 1, y1 + 1), "f_sidewalk")
        self.wall(x0, y0, x1, y1, tile)

    def barrier(self, x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.barriers[y * self.w + x] = GID["w_barrier"]

    def border(self, tile="w_brick"):
        self.wall(0, 0, self.w - 1, 0, tile)
        self.wall(0, self.h - 1, self.w - 1, self.h - 1, tile)
        self.wall(0, 0, 0, self.h - 1, tile)
        self.wall(self.w - 1, 0, self.w - 1, self.h - 1, tile)

    def road_h(self, y, x0, x1):
        """A two-lane road three tiles wide on rows y-1..y+1, marked along its middle."""
        self.floor(x0, y - 1, x1, y + 1, "f_asphalt")
        for x in range(x0, x1 + 1):
            if x % 3 != 0:
                self.ground[y * self.w + x] = GID["f_asphalt_line"]

    def road_v(self, x, y0, y1):
        self.floor(x - 1, y0, x + 1, y1, "f_asphalt")
        for y in range(y0, y1 + 1):
            if y % 3 != 0:
                self.ground[y * self.w + x] = GID["f_asphalt_line"]

    def weather(self, share=0.06):
        """Cracks and manholes here and there on the asphalt."""
        for i, g in enumerate(self.ground):
            if g == GID["f_asphalt"]:
                r = self.rng.random()
                if r < share:
                    self.ground[i] = GID["f_asphalt_cracked"]
                elif r < share + 0.008:
                    self.ground[i] = GID["f_manhole"]

    def free(self, x, y):
        return 0 < x < self.w - 1 and 0 < y < self.h - 1 and not self.walls[y * self.w + x] and \
            not self.barriers[y * self.w + x]

    # --- objects ----------------------------------------------------------------------
    def obj(self, cls, x, y, w=0.0, h=0.0, name="", props=None, point=False):
        """An object at tile coordinates: a point at (x, y), or a rectangle from (x, y)."""
        o = {"id": self.next_id, "name": name, "type": cls, "x": round(x * T, 2), "y": round(y * T, 2),
             "width": round(w * T, 2), "height": round(h * T, 2), "rotation": 0, "visible": True}
        if point:
            o["point"] = True
        if props:
            o["properties"] = sorted(props, key=lambda p: p["name"])  # as Tiled saves them
        self.next_id += 1
        self.objects.append(o)
        return o["id"]

    def point(self, cls, tx, ty, props=None):
        assert self.free(tx, ty), f"{cls} at ({tx}, {ty}) is inside a wall"
        if cls == "player_start":
            self.start = (tx, ty)
        return self.obj(cls, tx + 0.5, ty + 0.5, props=props, point=True)

    def zombie(self, tx, ty, kind, active_range, drops=None):
        health = {"red": 2, "white": 3, "green": 4}[kind]
        props = [{"name": "health", "type": "int", "value": health},
                 {"name": "activeRange", "type": "float", "value": active_range}]
        if drops:
            props.append({"name": "drops", "type": "string", "value": drops})
        return self.point("zombie", tx, ty, props)

    def horde(self, count, x0, y0, x1, y1, ranges=(6, 12), kinds=("red", "white", "white", "green")):
        """`count` zombies on free tiles of a box, of mixed kinds and ranges."""
        placed, tries = 0, 0
        taken = {(round(o["x"]), round(o["y"])) for o in self.objects}
        while placed < count and tries < count * 200:
            tries += 1
            tx, ty = self.rng.randint(x0, x1), self.rng.randint(y0, y1)
            key = (round((tx + 0.5) * T), round((ty + 0.5) * T))
            if not self.free(tx, ty) or key in taken:
                continue
            if self.start and (tx - self.start[0]) ** 2 + (ty - self.start[1]) ** 2 < 8 ** 2:
                continue
            taken.add(key)
            kind = self.rng.choice(kinds)
            drops = self.rng.choice([None, "money, restore_hp, restore_ammo, snow",
                                     "money, restore_ammo, bomb_item, snow", "restore_hp, money, snow"])
            self.zombie(tx, ty, kind, float(self.rng.randint(*ranges)), drops)
            placed += 1
        assert placed == count, "not enough room for the horde"

    def crate(self, tx, ty, empty=False, health=2, drops="money, restore_ammo, restore_hp, bomb_item, snow"):
        props = [{"name": "isEmpty", "type": "bool", "value": empty},
                 {"name": "health", "type": "int", "value": health}]
        if drops and not empty:
            props.append({"name": "drops", "type": "string", "value": drops})
        return self.point("crate", tx, ty, props)

    def fuel_can(self, tx, ty):
        return self.point("fuel_can", tx, ty, [{"name": "maxHealth", "type": "int", "value": 3},
                                               {"name": "rangeExplosive", "type": "float", "value": 2.5},
                                               {"name": "explosiveDamage", "type": "int", "value": 4}])

    def zone(self, cls, x, y, w, h, props=None, name=""):
        return self.obj(cls, x, y, w, h, name=name, props=props)

    # --- file -------------------------------------------------------------------------
    def write(self, path, with_world_objects):
        objects = [o for o in self.objects if with_world_objects or o["type"] not in ("crate", "fuel_can")]
        layer = lambda i, name, data, props=None: dict(
            {"data": data, "height": self.h, "id": i, "name": name, "opacity": 1, "type": "tilelayer",
             "visible": True, "width": self.w, "x": 0, "y": 0}, **({"properties": props} if props else {}))
        doc = {
            "compressionlevel": -1, "height": self.h, "infinite": False,
            "layers": [
                layer(1, "ground", self.ground),
                layer(2, "walls", self.walls),
                layer(3, "barriers", self.barriers, [{"name": "lowBarrier", "type": "bool", "value": True}]),
                {"draworder": "topdown", "id": 4, "name": "objects", "objects": objects, "opacity": 1,
                 "type": "objectgroup", "visible": True, "x": 0, "y": 0},
            ],
            "nextlayerid": 5, "nextobjectid": self.next_id, "orientation": "orthogonal",
            "renderorder": "right-down", "tiledversion": "1.8.2", "tileheight": T,
            "tilesets": [{"firstgid": 1, "source": "tileset.tsj"}], "tilewidth": T, "type": "map",
            "version": "1.8", "width": self.w,
        }
        with open(path, "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")


def mission_controller(m, quest, safe_zone=None, boss=None):
    props = [{"name": "quest", "type": "int", "value": quest}]
    if safe_zone:
        props.append({"name": "safeZone", "type": "object", "value": safe_zone})
    if boss:
        props.append({"name": "boss", "type": "object", "value": boss})
    return m.obj("mission_controller", 1, 1, name="MissionController", props=props, point=True)


def mission1():
    """A town block: twenty kills open the safe zone in the yard at the top right."""
    m = Map(40, 30, 1)
    m.border()
    m.road_h(14, 1, 38)
    m.road_v(20, 1, 28)
    m.floor(2, 2, 9, 9, "f_grass")  # a small park, hedged
    m.wall(2, 10, 6, 10, "w_hedge")
    m.wall(10, 2, 10, 6, "w_hedge")
    m.building(13, 3, 17, 9)
    m.building(3, 18, 9, 22, "w_concrete")
    m.building(12, 19, 16, 26, "w_wood")
    m.building(24, 18, 30, 21, "w_stone")
    m.building(24, 24, 35, 26)
    m.building(33, 17, 36, 21, "w_concrete")
    # The yard of the safe zone: walled, one way in from the road.
    m.floor(28, 2, 37, 10, "f_concrete")
    m.wall(27, 2, 27, 10, "w_metal")
    m.wall(27, 11, 37, 11, "w_metal")
    m.clear(31, 11, 33, 11)
    m.barrier(5, 13, 7, 13)
    m.barrier(11, 16, 11, 16)
    m.barrier(23, 12, 25, 12)
    m.barrier(29, 16, 31, 16)
    m.weather()
    m.point("player_start", 4, 26)
    safe = m.zone("safe_zone", 30, 4, 5, 5, name="SafeZone")
    m.zone("finish_zone", 30, 4, 5, 5, [{"name": "killZombies", "type": "int", "value": 20}])
    mission_controller(m, 20, safe)
    m.horde(8, 2, 12, 19, 17, ranges=(5, 9), kinds=("red", "white"))
    m.horde(8, 21, 12, 38, 16, ranges=(6, 10))
    m.horde(6, 2, 2, 12, 10, ranges=(5, 8), kinds=("white", "green"))
    m.horde(4, 18, 2, 26, 10, ranges=(8, 12))
    m.horde(2, 28, 12, 38, 13, ranges=(8, 12), kinds=("green",))
    m.crate(8, 25)
    m.crate(18, 17, drops="restore_ammo, money, snow")
    m.crate(2, 12, empty=True)
    m.crate(37, 13, drops="restore_hp, bomb_item, snow")
    m.fuel_can(21, 10)
    m.fuel_can(22, 10)
    m.fuel_can(11, 13)
    m.fuel_can(37, 23)
    return m


def mission2():
    """Streets behind a locked gate: the key lies in the lanes at the bottom left."""
    m = Map(48, 32, 2)
    m.border()
    m.road_h(8, 1, 30)
    m.road_v(6, 9, 30)
    m.road_h(24, 7, 30)
    m.building(10, 11, 16, 20)
    m.building(19, 11, 26, 15, "w_concrete")
    m.building(19, 18, 26, 21, "w_wood")
    m.building(10, 2, 15, 5, "w_stone")
    m.building(19, 2, 26, 5)
    m.building(9, 27, 14, 29, "w_concrete")
    m.building(18, 27, 26, 29)
    m.floor(1, 25, 4, 30, "f_dirt")  # the back lane where the key lies
    m.wall(1, 23, 3, 23, "w_wood")
    # The dividing wall with its gate (rows 14 to 16).
    m.wall(31, 1, 32, 30, "w_metal")
    m.clear(31, 14, 32, 16)
    m.floor(33, 1, 46, 30, "f_concrete")
    m.road_v(39, 1, 30)
    m.building(42, 3, 45, 9)
    m.building(34, 20, 37, 27, "w_stone")
    m.building(42, 20, 45, 27, "w_concrete")
    m.barrier(35, 11, 37, 11)
    m.barrier(41, 16, 43, 16)
    m.barrier(8, 17, 8, 19)
    m.weather()
    m.point("player_start", 3, 3)
    m.zone("gate", 31, 14, 2, 3)
    m.point("key", 2, 29)
    m.zone("finish_zone", 41, 11, 4, 4, [{"name": "killZombies", "type": "int", "value": 18},
                                        {"name": "marked", "type": "bool", "value": True}])
    mission_controller(m, 18)
    m.horde(6, 1, 6, 30, 10, ranges=(5, 9), kinds=("red", "white"))
    m.horde(6, 1, 18, 8, 30, ranges=(5, 9))
    m.horde(6, 7, 22, 30, 26, ranges=(6, 11))
    m.horde(10, 33, 1, 46, 30, ranges=(6, 12), kinds=("white", "green", "green", "red"))
    m.crate(4, 12)
    m.crate(28, 10, drops="restore_ammo, money, snow")
    m.crate(1, 26, drops="restore_hp, bomb_item, snow")
    m.crate(35, 3)
    m.fuel_can(17, 8)
    m.fuel_can(17, 9)
    m.fuel_can(29, 22)
    m.fuel_can(38, 18)
    return m


def mission3():
    """A dark quarter walled off until the flashlight is found in the ruins at the top left."""
    m = Map(44, 32, 3)
    m.border("w_stone")
    m.road_h(16, 1, 26)
    m.road_v(13, 1, 30)
    m.building(3, 3, 9, 7, "w_stone")
    m.building(17, 3, 24, 9)
    m.building(3, 20, 9, 27, "w_wood")
    m.building(17, 20, 24, 26, "w_concrete")
    m.floor(1, 9, 6, 13, "f_dirt")  # the ruins where the flashlight lies
    m.wall(7, 9, 7, 13, "w_stone")
    m.clear(7, 11, 7, 11)
    m.barrier(10, 11, 11, 11)
    m.barrier(16, 13, 18, 13)
    # The quarter beyond, behind a wall whose one gap (rows 15 to 17) is dark.
    m.wall(27, 1, 28, 30, "w_stone")
    m.clear(27, 15, 28, 17)
    m.floor(29, 1, 42, 30, "f_dirt")
    m.floor(29, 15, 42, 17, "f_asphalt")
    m.building(31, 3, 36, 9)
    m.building(39, 3, 41, 12, "w_wood")
    m.building(31, 21, 35, 28, "w_concrete")
    m.building(38, 20, 41, 25, "w_stone")
    m.weather(0.12)
    m.point("player_start", 12, 28)
    m.zone("wall_search_light", 27, 15, 2, 3)
    m.zone("darkness", 29, 1, 13, 30)
    m.point("flashlight", 3, 11)
    m.zone("finish_zone", 38, 27, 4, 3, [{"name": "killZombies", "type": "int", "value": 16},
                                        {"name": "marked", "type": "bool", "value": True}])
    mission_controller(m, 16)
    m.horde(6, 1, 14, 26, 18, ranges=(5, 9), kinds=("red", "white"))
    m.horde(4, 1, 1, 26, 12, ranges=(5, 8))
    m.horde(4, 10, 19, 26, 30, ranges=(6, 10))
    m.horde(10, 29, 1, 42, 30, ranges=(5, 10), kinds=("white", "green", "red"))
    m.crate(2, 9, drops="restore_ammo, restore_hp, snow")
    m.crate(25, 12)
    m.crate(30, 12, drops="bomb_item, restore_hp, snow")
    m.crate(42, 17)
    m.fuel_can(14, 9)
    m.fuel_can(25, 28)
    m.fuel_can(33, 17)
    m.fuel_can(34, 17)
    return m


def mission4():
    """A large open square with ruins for cover: seventy kills, then the boss in the middle."""
    m = Map(64, 48, 4)
    m.border("w_concrete")
    m.floor(1, 1, 62, 46, "f_concrete")
    m.road_h(24, 1, 62)
    m.road_v(32, 1, 46)
    m.floor(26, 18, 38, 30, "f_dirt")  # the boss's arena, open all round
    for (x0, y0, x1, y1, tile) in [(5, 5, 9, 9, "w_brick"), (15, 4, 22, 6, "w_stone"), (42, 5, 47, 10, "w_brick"),
                                   (53, 4, 58, 7, "w_wood"), (5, 15, 7, 20, "w_concrete"), (14, 13, 19, 17, "w_brick"),
                                   (44, 14, 49, 18, "w_stone"), (55, 13, 58, 19, "w_brick"), (4, 30, 9, 33, "w_wood"),
                                   (15, 31, 20, 36, "w_stone"), (43, 30, 48, 35, "w_brick"), (54, 30, 58, 36, "w_concrete"),
                                   (6, 40, 12, 43, "w_brick"), (22, 39, 27, 43, "w_concrete"), (38, 39, 42, 43, "w_wood"),
                                   (50, 40, 57, 43, "w_stone")]:
        m.building(x0, y0, x1, y1, tile)
    for (x0, y0, x1, y1) in [(24, 12, 27, 12), (37, 12, 40, 12), (24, 36, 27, 36), (37, 36, 40, 36),
                             (11, 24, 11, 26), (52, 22, 52, 24)]:
        m.barrier(x0, y0, x1, y1)
    m.weather(0.05)
    m.point("player_start", 32, 44)
    # Hidden until the seventieth kill; its death ends the mission.
    boss = m.point("boss", 32, 24)
    mission_controller(m, 70, boss=boss)
    m.horde(22, 1, 1, 31, 22, ranges=(6, 12))
    m.horde(22, 33, 1, 62, 22, ranges=(6, 12))
    m.horde(22, 1, 26, 31, 46, ranges=(6, 12))
    m.horde(22, 33, 26, 62, 40, ranges=(6, 12))
    for (x, y) in [(3, 3), (60, 3), (3, 44), (60, 44), (24, 20), (40, 28)]:
        m.crate(x, y)
    for (x, y) in [(12, 10), (13, 10), (50, 11), (51, 11), (20, 28), (44, 27), (30, 37), (31, 37)]:
        m.fuel_can(x, y)
    return m


ARENA = [
    "##############################",
    "#,,,,,,......................#",
    "#,,,,,,......................#",
    "#,,,,,,.....####.............#",
    "#...........####......b......#",
    "#.....................b......#",
    "#............................#",
    "#====....======....======....#",
    "#............................#",
    "#......b.....P.......o.......#",
    "#......b.....................#",
    "#......b..........####.......#",
    "#.................####.......#",
    "#............................#",
    "#====....======....======....#",
    "#............................#",
    "#.......o.........,,,,,,,,,,,#",
    "#.....bbbb........,,,,,,,,,,,#",
    "#.................,,,,,,,,,,,#",
    "##############################",
]


def arena():
    """The walled yard to try the fight in: a dozen zombies of the three kinds, pickups,
    crates and three groups of fuel cans close enough to set each other off."""
    m = Map(30, 20, 5)
    for y, row in enumerate(ARENA):
        for x, c in enumerate(row):
            g = "f_asphalt_cracked" if (x * 7 + y * 13) % 11 == 0 else "f_asphalt"
            g = {"=": "f_asphalt_line", "o": "f_manhole", ",": "f_grass"}.get(c, g)
            m.ground[y * m.w + x] = GID[g]
            if c == "#":
                m.walls[y * m.w + x] = GID["w_brick"]
            if c == "b":
                m.barriers[y * m.w + x] = GID["w_barrier"]
    m.point("player_start", 13, 9)
    for (x, y, health, rng, drops) in [
            (3, 2, 3, 9.0, ""), (5, 5, 2, 12.0, "money, money"), (24, 2, 4, 8.0, "restore_ammo, money, money"),
            (27, 5, 3, 10.0, ""), (20, 4, 2, 14.0, ""), (9, 12, 3, 7.0, "restore_hp, money"), (4, 15, 4, 10.0, ""),
            (12, 17, 2, 9.0, "bomb_item, money"), (22, 16, 3, 11.0, ""), (27, 12, 4, 12.0, "snow, money, money"),
            (10, 13, 2, 6.0, ""), (25, 9, 3, 13.0, "money, restore_hp, money")]:
        kind = {2: "red", 3: "white", 4: "green"}[health]
        m.zombie(x, y, kind, rng, drops or None)
    for (x, y), tag in zip([(10, 6), (16, 12), (6, 9), (22, 6), (15, 6)],
                           ["money", "restore_hp", "restore_ammo", "bomb_item", "money"]):
        m.point(tag, x, y)
    m.crate(2, 8)
    m.crate(28, 1)
    m.crate(15, 15, drops="bomb_item, restore_hp, money")
    m.crate(8, 3, drops="money")
    m.crate(26, 18, empty=True)
    m.crate(1, 12, empty=True, health=3)
    for (x, y) in [(17.5, 5.5), (18.7, 5.2), (19.9, 5.6), (18.3, 6.4), (3.5, 17.5), (4.6, 18.4), (9.5, 18.4),
                   (11.5, 18.3), (13.2, 17.7), (22.5, 10.5), (23.6, 11.2), (23.5, 12.6)]:
        m.obj("fuel_can", x, y, point=True, props=[{"name": "maxHealth", "type": "int", "value": 3}])
    return m


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "levels")
    world = True
    for name, make in [("mission1", mission1), ("mission2", mission2), ("mission3", mission3),
                       ("mission4", mission4), ("arena", arena)]:
        make().write(os.path.join(out, name + ".tmj"), world)
        print("wrote", os.path.join(out, name + ".tmj"))
