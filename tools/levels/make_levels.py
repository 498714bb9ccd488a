#!/usr/bin/env python3
"""Writes the four level layouts and the course-object templates they use.

The layouts are large and regular, so they are described here as a short list of course sections
and expanded into JSON. The game reads only the JSON this writes (resources/Prefabs/Levels and
resources/Prefabs/Course); run it again after changing a section list:

    python3 tools/levels/make_levels.py [resources-dir]

Course geometry follows the runner's numbers: 12 units/s on the ground, 18 gliding (48 boosted),
sinking 7 units/s while gliding and shedding a wing every 0.1 s. So a gap of G units at glide speed
needs about G / 1.8 - 1 wings, and the far side is set lower by what the glide sinks over it.
Bots pick platforms and towers at least 20 units below them, so every layout also steps down in
drops of more than 20 that the bots steer for.
"""

import colorsys
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_RESOURCES = os.path.normpath(os.path.join(HERE, "..", "..", "resources"))

SPAWN = (6.0, 0.01, -9.0)  # the player's spawn point; the start platform lies under it
GLIDE_SPEED = 18.0
GLIDE_SINK = 7.0
WINGS_PER_SECOND = 10.0


def r(v):
    """Rounds coordinates so the files stay readable and diff well."""
    return [round(float(x), 3) for x in v]


# --- moods ----------------------------------------------------------------------------------------

# Each layout's main mood colour; its roads and columns are shades of it, so the four layouts read
# apart at a glance. The same colour is what the level-mood behaviour derives sky and fog from.
MOODS = {
    1: (0.42, 0.78, 0.55),  # meadow green: the first, friendly layout
    2: (0.95, 0.58, 0.30),  # sunset orange: the zigzag with the first chasers
    3: (0.62, 0.45, 0.88),  # dusk violet: tower country
    4: (0.35, 0.70, 0.95),  # ice blue: the long descents
}


# Each layout's roads in a saturated colour that stands out against its own sky (the main colour at
# the top, its pale haze at the horizon and below the course), with a bright trim along their edges:
# walking surface, edge band, sides, underside.
ROADS = {
    1: ((0.55, 0.38, 0.82), (1.0, 0.96, 0.80), (0.36, 0.24, 0.58), (0.20, 0.13, 0.33)),  # plum
    2: ((0.40, 0.42, 0.88), (1.0, 0.90, 0.62), (0.27, 0.28, 0.62), (0.15, 0.14, 0.36)),  # twilight blue
    3: ((0.20, 0.76, 0.70), (0.90, 1.0, 0.95), (0.12, 0.50, 0.50), (0.08, 0.28, 0.30)),  # teal
    4: ((0.18, 0.34, 0.78), (1.0, 1.0, 1.0), (0.12, 0.22, 0.55), (0.07, 0.13, 0.32)),    # deep navy
}


def haze(color, saturation, brightness):
    h, s, v = colorsys.rgb_to_hsv(*color)
    return [round(c, 4) for c in colorsys.hsv_to_rgb(h, s * saturation, min(1.0, v * brightness))] + [1]


def mood_component(number):
    """The level-mood behaviour on a layout's root: it wakes once the whole layout exists, so every
    road and column of the layout takes its colours, and it sets the sky and fog for the level."""
    top, line, middle, bottom = ROADS[number]
    main = MOODS[number]
    return {"type": "LevelMood", "moodMain": list(main) + [1], "autoColorize": False,
            "skyTopColor": list(main) + [1], "skyBottomColor": haze(main, 0.3, 1.2),
            "fogColor": haze(main, 0.35, 1.25), "platformTop": list(top) + [1], "platformLine": list(line) + [1],
            "platformMiddle": list(middle) + [1], "platformBottom": list(bottom) + [1]}


def shade(rgb, factor, lift=0.0):
    """A darker (factor < 1) or lighter shade of a colour, lifted towards white by `lift`."""
    return [round(min(1.0, c * factor + (1.0 - c) * lift), 3) for c in rgb] + [1]


def road_template(name, tag, color):
    return {
        "name": name, "tag": tag,
        # The pivot sits on the walking surface, so a road's height is where runners stand.
        "components": [
            {"type": "BoxCollider", "size": [1, 1, 1], "center": [0, -0.5, 0]},
        ],
        "children": [
            {"name": "Surface" if tag == "Platform" else "Column", "position": [0, -0.5, 0],
             "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": color}]},
        ],
    }


# --- course-object templates ---------------------------------------------------------------------

def templates():
    t = {}
    t["Platform"] = {
        "name": "Platform", "tag": "Platform",
        # The pivot sits on the walking surface, so a platform's height is where runners stand.
        "components": [
            {"type": "BoxCollider", "size": [1, 1, 1], "center": [0, -0.5, 0]},
        ],
        "children": [
            {"name": "Surface", "position": [0, -0.5, 0],
             "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.42, 0.78, 0.55, 1]}]},
        ],
    }
    t["StartPlatform"] = {
        "name": "StartPlatform", "tag": "Platform",
        "components": [
            {"type": "BoxCollider", "size": [1, 1, 1], "center": [0, -0.5, 0]},
        ],
        "children": [
            {"name": "Surface", "position": [0, -0.5, 0],
             "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.95, 0.9, 0.55, 1]}]},
        ],
    }
    t["Tower"] = {
        "name": "Tower", "tag": "Tower",
        "components": [
            {"type": "BoxCollider", "size": [1, 1, 1], "center": [0, -0.5, 0]},
        ],
        "children": [
            {"name": "Column", "position": [0, -0.5, 0],
             "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.55, 0.6, 0.85, 1]}]},
        ],
    }
    t["Coin"] = {
        "name": "Coin", "tag": "Coin",
        "components": [
            {"type": "SphereCollider", "radius": 0.7, "isTrigger": True},
            {"type": "MeshRenderer", "mesh": "Circle", "color": [1, 0.82, 0.2, 1]},
        ],
    }
    t["SpeedBooster"] = {
        "name": "SpeedBooster", "tag": "SpeedBooster",
        "components": [
            # Nearly road-wide: the long glides behind boosters need the boost, bots' lines included.
            {"type": "BoxCollider", "size": [16, 2, 3], "center": [0, 1, 0], "isTrigger": True},
        ],
        "children": [
            {"name": "Pad", "position": [0, 0.05, 0], "scale": [16, 0.1, 3],
             "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.2, 0.9, 1, 1]}]},
        ],
    }
    t["Trap"] = {
        "name": "Trap", "tag": "Trap",
        # Solid, so a runner's body meets it with a collision rather than passing a trigger.
        "components": [
            {"type": "BoxCollider", "size": [2.5, 1.5, 2.5], "center": [0, 0.75, 0]},
        ],
        "children": [
            {"name": "Spikes", "position": [0, 0.75, 0], "scale": [2.5, 1.5, 2.5],
             "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.9, 0.15, 0.15, 1]}]},
        ],
    }
    for kind, number in GATES:
        t[gate_name(kind, number)] = gate_template(kind, number)
    t["FinishLine"] = {
        "name": "FinishLine", "tag": "FinishLine",
        "components": [
            {"type": "BoxCollider", "size": [40, 14, 2], "center": [0, 7, 0], "isTrigger": True},
        ],
        "children": [
            {"name": "Banner", "position": [0, 8, 0], "scale": [24, 1.5, 0.3],
             "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [1, 1, 1, 1]}]},
            {"name": "PostLeft", "position": [-12, 4, 0], "scale": [0.5, 8, 0.5],
             "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.2, 0.2, 0.2, 1]}]},
            {"name": "PostRight", "position": [12, 4, 0], "scale": [0.5, 8, 0.5],
             "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.2, 0.2, 0.2, 1]}]},
        ],
    }
    t["Bot"] = bot_template()
    for number, mood in MOODS.items():
        t["Platform%d" % number] = road_template("Platform", "Platform", shade(mood, 1.0))
        t["Tower%d" % number] = road_template("Tower", "Tower", shade(mood, 0.75, 0.1))
    t["Bumper"] = {
        "name": "Bumper",
        # A pad the player runs through; its blast throws the chasers near it off the road.
        "components": [
            {"type": "BoxCollider", "size": [6, 2, 2], "center": [0, 1, 0], "isTrigger": True},
            {"type": "Bumper", "energy": 1.2, "radius": 18},
        ],
        "children": [
            {"name": "Pad", "position": [0, 0.06, 0], "scale": [6, 0.12, 2],
             "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [1, 0.45, 0.85, 1]}]},
            {"name": "Ring", "position": [0, 1.2, 0], "scale": [3, 0.2, 3],
             "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": [1, 0.7, 0.95, 1]}]},
        ],
    }
    t["BigEnemy"] = big_enemy_template()
    return t


def big_enemy_template():
    """The chasing enemy built larger and slower: the same parts, the big flag set."""
    with open(os.path.join(DEFAULT_RESOURCES, "Prefabs", "Enemy.prefab.json"), encoding="utf-8") as f:
        node = json.load(f)
    node["name"] = "BigEnemy"
    for c in node["components"]:
        if c["type"] == "Enemy":
            c["isBig"] = True
    return node


# Every gate value a layout uses has its own template, named as the collector reads it.
GATES = (("Multiplier", 2), ("Multiplier", 3), ("Multiplier", 4),
         ("Adder", 10), ("Adder", 12), ("Adder", 15), ("Adder", 20))


def gate_name(kind, number):
    return "%s%d" % (kind, number)


def gate_template(kind, number):
    color = [0.3, 0.55, 1, 0.6] if kind == "Multiplier" else [0.35, 0.95, 0.45, 0.6]
    label = ("x%d" if kind == "Multiplier" else "+%d") % number
    return {
        # The collector reads the gate's number back from this name.
        "name": gate_name(kind, number), "tag": "Multiplier",
        "components": [
            {"type": "BoxCollider", "size": [5, 4, 1], "center": [0, 2, 0], "isTrigger": True},
        ],
        "children": [
            {"name": "Pane", "position": [0, 2, 0], "scale": [5, 4, 0.2],
             "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": color}]},
            # Large, in the middle of the pane: the number is what a runner steers by.
            {"name": "Label", "position": [0, 2.0, 0],
             "components": [{"type": "WorldLabel", "text": label, "fontSize": 2.4}]},
        ],
    }


BOT_DEATH_LIMIT = -200.0
# A chaser removes itself this far below the finish line, as the player dies there.
CHASER_REMOVAL_BELOW_FINISH = 50.0
# A hidden chaser waits this far below where it stands (the reveal raises it back).
CHASER_HIDE_DEPTH = 10.0
# The field under the bonus walls, beyond the finish line.
BONUS_FIELD = 175.0
# No pickup, gate or hazard lies this near (across the ground) to where a runner stands before the
# first touch: the runners already touch what they stand in while the menu shows.
SPAWN_CLEAR = 3.0


def bot_template():
    """A racer built like the player's character, with the collector on a child and a driver.

    The collector finds its sticks and its renderer among its own descendants, so those hang under
    the collector's child; the movement searches the whole racer for its flight effects.
    """
    return {
        "name": "Bot", "tag": "Enemy",
        "components": [
            {"type": "Rigidbody", "useGravity": False, "mass": 1, "constraints": 112},
            {"type": "Animator"},
            {"type": "CharAnimator"},
            # Below every layout's lowest road and the player's death height (50 below a finish line
            # at -110 or higher): a bot this deep can never land again, and left to fall to the
            # default -1000 it would be sub-stepped at ever higher speed for seconds.
            {"type": "CharMovement", "deathLimit": BOT_DEATH_LIMIT},
            {"type": "Bot"},
        ],
        "children": [
            {
                # A solid body shape of the collector's own: traps are met by collision.
                "name": "Collecter",
                "components": [
                    {"type": "CapsuleCollider", "radius": 0.5, "height": 2, "center": [0, 1, 0]},
                    {"type": "CharCollecter"},
                ],
                "children": [
                    {"name": "Body", "position": [0, 1, 0],
                     "components": [
                         {"type": "MeshRenderer", "mesh": "Capsule", "color": [0.6, 0.4, 0.9, 1]},
                         {"type": "AnimationEventController"},
                     ]},
                    {"name": "LeftStick", "tag": "LeftStick", "position": [-0.45, 1.3, -0.2],
                     "children": [{"name": "LeftStickPoint", "tag": "LeftStickPoint"}]},
                    {"name": "RightStick", "tag": "RightStick", "position": [0.45, 1.3, -0.2],
                     "rotation": [0, 180, 0],
                     "children": [{"name": "RightStickPoint", "tag": "RightStickPoint"}]},
                ],
            },
            {
                # What the driver senses: wings a little ahead and to the sides, and the road it is on.
                "name": "Sensor",
                "components": [
                    {"type": "BoxCollider", "size": [9, 3, 12], "center": [0, 1, 5], "isTrigger": True},
                ],
            },
            {"name": "NameLabel", "position": [0, 2.9, 0],
             "components": [
                 # Small, flat on the screen, fading with distance and kept apart from the other names.
                 {"type": "WorldLabel", "text": "Bot", "fontSize": 0.55, "facesCamera": True,
                  "maxScreenHeight": 0.02, "fadeFrom": 55, "fadeTo": 85},
                 {"type": "EnemyNames"},
             ]},
            {"name": "Wings", "tag": "WingAnimator", "position": [0, 1.3, -0.2],
             "components": [{"type": "Animator"}]},
            {"name": "TrailLeft", "tag": "KanatTrailLeft", "position": [-0.9, 1.3, -0.3],
             "components": [{"type": "TrailRenderer", "emitting": False, "time": 0.4, "startWidth": 0.25,
                             "endWidth": 0}]},
            {"name": "TrailRight", "tag": "KanatTrailRight", "position": [0.9, 1.3, -0.3],
             "components": [{"type": "TrailRenderer", "emitting": False, "time": 0.4, "startWidth": 0.25,
                             "endWidth": 0}]},
            {"name": "SpeedLines", "tag": "SpeedVfx", "active": False, "position": [0, 1, 1.5],
             "components": [{"type": "ParticleEmitter", "rateOverTime": 40, "startLifetime": 0.3,
                             "startSpeed": -20, "startSize": 0.1, "startColor": [1, 1, 1, 0.85], "style": 2,
                             "spread": 0.6}]},
        ],
    }


# --- layouts ---------------------------------------------------------------------------------------

class Course:
    """Collects the objects of one layout while its sections are laid end to end along +z."""

    def __init__(self, number):
        self.number = number
        self.groups = {g: [] for g in ("Roads", "Pickups", "Gates", "Hazards", "Chasers", "Racers", "Goal")}
        self.z = SPAWN[2] - 6.0  # the far edge of what has been laid so far
        self.y = 0.0             # the height of the road at self.z
        self.x = SPAWN[0]
        self.counts = {}
        self.spawns = [SPAWN]
        self.chasers = []  # (name, height) of every chaser where it waits at the start

    def use(self, group, template, name, pos, scale=None, rotation=None):
        self.counts[name] = self.counts.get(name, 0) + 1
        node = {"prefab": "Prefabs/Course/" + template, "name": name, "position": r(pos)}
        if scale is not None:
            node["scale"] = r(scale)
        if rotation is not None:
            node["rotation"] = r(rotation)
        self.groups[group].append(node)
        return node

    # A walking surface from the current end, `length` long, optionally shifted sideways.
    def platform(self, length, width=18.0, dx=0.0, name="Platform", template=None, dy=0.0,
                 thickness=2.0):
        template = template or "Platform%d" % self.number
        self.x += dx
        self.y += dy
        center = (self.x, self.y, self.z + length / 2.0)
        self.use("Roads", template, name, center, (width, thickness, length))
        start = self.z
        self.z += length
        return start

    def gap(self, length, sink=None):
        """Open air to glide over; the far side is lower by what a glide sinks over it."""
        self.z += length
        self.y -= sink if sink is not None else round(length / GLIDE_SPEED * GLIDE_SINK + 0.6, 2)

    def drop(self, depth, overlap=8.0):
        """A step down of more than 20 that bots aim for; the lower road starts under the edge."""
        self.z -= overlap
        self.y -= depth

    def towers(self, count, spacing=9.0, side=3.0, top=8.0, height=30.0):
        """Stepping columns over a void, weaving from side to side and a little lower each time.

        Each top reaches a little past the next column's edge: a runner that steps off one lands on
        the next, instead of meeting its side below the top (which the bots' straight lines did).
        """
        top = max(top, spacing + 1.0)
        for i in range(count):
            self.y -= 1.2
            # Weaving by less than the top's width keeps a straight line over every column.
            x = self.x + (side if i % 2 == 0 else -side) * 0.5
            # Wide across the course, so a racer coming in at a slant still finds the top.
            self.use("Roads", "Tower%d" % self.number, "Tower", (x, self.y, self.z + spacing / 2.0),
                     (max(top, 14.0), height, top))
            self.z += spacing

    def coins(self, z0, z1, dx=0.0, step=3.0):
        z = z0
        while z <= z1:
            self.use("Pickups", "Coin", "Coin", (self.x + dx, self.y + 1.0, z))
            z += step

    def wings(self, z0, n, dx=0.0, step=1.6):
        for i in range(n):
            node = {"prefab": "Prefabs/Player/Wing", "name": "Wing",
                    "position": r((self.x + dx, self.y + 1.0, z0 + i * step))}
            self.counts["Wing"] = self.counts.get("Wing", 0) + 1
            self.groups["Pickups"].append(node)

    def gate(self, z, kind, number, dx=0.0):
        name = gate_name(kind, number)
        assert (kind, number) in GATES, name
        node = self.use("Gates", name, name, (self.x + dx, self.y, z))
        self.counts["Multiplier"] = self.counts.get("Multiplier", 0) + 1
        return node

    def booster(self, z, dx=0.0):
        self.use("Hazards", "SpeedBooster", "SpeedBooster", (self.x + dx, self.y, z))

    def trap(self, z, dx):
        self.use("Hazards", "Trap", "Trap", (self.x + dx, self.y, z))

    def enemy(self, z, dx=0.0, big=False):
        """A chaser waiting on the road; big ones are slower but reach as far."""
        template = "BigEnemy" if big else None
        name = "BigEnemy" if big else "Enemy"
        node = {"prefab": "Prefabs/Course/" + template if big else "Prefabs/Enemy", "name": name,
                "position": r((self.x + dx, self.y + 0.02, z))}
        if big:
            node["scale"] = [1.5, 1.5, 1.5]
        self.counts[name] = self.counts.get(name, 0) + 1
        self.groups["Chasers"].append(node)
        self.chasers.append((name, self.y + 0.02))
        return node

    def reveal_zone(self, z, enemies, width=20.0):
        """A trigger across the road that keeps its chasers hidden below until the player enters it.

        `enemies` are (dz, dx, big) from the zone: they wait further along the road.
        """
        children = []
        for dz, dx, big in enemies:
            name = "BigEnemy" if big else "Enemy"
            node = {"prefab": "Prefabs/Course/BigEnemy" if big else "Prefabs/Enemy", "name": name,
                    "position": r((dx, -1.0 + 0.02, dz))}
            if big:
                node["scale"] = [1.5, 1.5, 1.5]
            self.counts[name] = self.counts.get(name, 0) + 1
            children.append(node)
            self.chasers.append((name, self.y + 1.0 - 1.0 + 0.02 - CHASER_HIDE_DEPTH))
        self.counts["RevealZone"] = self.counts.get("RevealZone", 0) + 1
        self.groups["Chasers"].append({
            "name": "RevealZone", "position": r((self.x, self.y + 1.0, z)),
            "components": [
                {"type": "BoxCollider", "size": [width, 2, 2], "isTrigger": True},
                {"type": "RevealZone"},
            ],
            "children": children,
        })

    def bumper(self, z, dx=0.0):
        self.use("Hazards", "Bumper", "Bumper", (self.x + dx, self.y, z))

    def finish(self):
        """The finish line, then a wide field under the bonus walls.

        The walls drop 60, 85, ... beyond the line, up to 30 to either side, and are 24 wide: the
        field reaches past the fifth one, so a runner that flies straight on after the line meets one
        on foot in nearly every level (one in about thirty misses all five), and a runner that steers
        wins something for sure. The walls further on take wings to glide to.
        """
        self.platform(40.0, width=24.0, name="FinalPlatform")
        self.use("Goal", "FinishLine", "FinishLine", (self.x, self.y, self.z))
        self.platform(BONUS_FIELD, width=80.0, name="BonusField")

    def racers(self, spots):
        """Bots start beside and behind the player, so the player reaches the first wings first."""
        self.spawns = [SPAWN] + [(SPAWN[0] + dx, SPAWN[1], SPAWN[2] + dz) for dx, dz in spots]
        for i, (dx, dz) in enumerate(spots):
            self.use("Racers", "Bot", "Bot%d" % (i + 1), (SPAWN[0] + dx, 0.01, SPAWN[2] + dz))

    def check(self):
        """What the game relies on of every layout; a layout that breaks one is not written."""
        finish_y = self.groups["Goal"][0]["position"][1]
        # The bots' death limit (bot_template) must stay below the player's, 50 under the finish.
        assert finish_y - 50.0 > BOT_DEATH_LIMIT, "Level%d reaches below the bots' death limit" % self.number
        removal = finish_y - CHASER_REMOVAL_BELOW_FINISH
        for name, y in self.chasers:
            assert y > removal + 1.0, "Level%d: a %s waits at %.2f, below the chasers' removal height %.2f" % (
                self.number, name, y, removal)
        for group in ("Pickups", "Gates", "Hazards"):
            for node in self.groups[group]:
                x, _, z = node["position"]
                for sx, _, sz in self.spawns:
                    d = ((x - sx) ** 2 + (z - sz) ** 2) ** 0.5
                    assert d >= SPAWN_CLEAR, "Level%d: a %s lies %.2f from a runner's start (%.1f, %.1f)" % (
                        self.number, node["name"], d, sx, sz)

    def node(self):
        children = [{"name": g, "children": nodes} for g, nodes in self.groups.items() if nodes]
        return {"name": "Level%d" % self.number, "components": [mood_component(self.number)],
                "children": children}


def start(c, length=36.0):
    # The start platform lies under the spawn point: the runners stand on it before the first touch.
    c.platform(length, width=30.0, name="StartPlatform", template="StartPlatform")


# Five lanes, one for the player and one for each of up to four bots starting in line with it: a bot
# that starts behind another in the same lane finds every wing taken and falls at the first gap.
LANES = (-7.5, -5.0, -2.5, 0.0, 2.5, 5.0, 7.5)
# How far past its start a road below a drop gets pickups: a runner that walks off the edge above
# with a full stack glides up to about 45 units before it comes down.
LANDING = 55.0  # wings lie in five lanes, so racers spread over the road all find some


def supply(c, z, n):
    """Wing rows in every lane: what the next gap or the bonus flight is paid with."""
    for dx in LANES:
        c.wings(z, n, dx=dx)


def level1():
    """Straight and gentle: short gaps, one stepping-down section, the first gates."""
    c = Course(1)
    start(c)
    supply(c, c.z - 16, 9)
    c.coins(c.z - 27, c.z - 18)
    c.gap(4, sink=3)
    s = c.platform(60)
    c.coins(s + 4, s + 20, dx=-3)
    supply(c, s + 22, 6)
    c.gate(s + 34, "Adder", 10, dx=-3)
    c.gate(s + 34, "Multiplier", 2, dx=3)
    c.trap(s + 46, dx=7.5)
    c.gap(10)
    s = c.platform(50)
    c.coins(s + 3, s + 30)
    supply(c, s + 34, 7)
    c.drop(24)
    s = c.platform(110)
    c.coins(s + LANDING, s + LANDING + 14, dx=2)
    supply(c, s + LANDING + 8, 8)
    c.gate(s + LANDING + 26, "Multiplier", 3)
    c.trap(s + LANDING + 32, dx=-7.5)
    # A last row before the boosted glide: a racer that came through the first rows late finds them
    # taken, and the glide behind the booster still needs a few wings.
    supply(c, s + 90, 5)
    c.booster(s + 100)
    c.gap(20, sink=4)  # crossed boosted: at 48 units/s a glide sinks far less per unit
    s = c.platform(50)
    c.coins(s + 4, s + 40, dx=2)
    supply(c, s + 42, 6)
    c.towers(5)
    s = c.platform(40)
    supply(c, s + 6, 8)
    c.gate(s + 24, "Adder", 20)
    c.drop(22)
    s = c.platform(100)
    c.coins(s + LANDING, s + LANDING + 30)
    c.trap(s + LANDING + 20, dx=7.5)
    supply(c, s + LANDING + 32, 10)
    c.gap(8)
    s = c.platform(60)
    c.coins(s + 6, s + 30, dx=-2)
    supply(c, s + 32, 7)
    c.gate(s + 44, "Multiplier", 2)
    c.gap(10)
    c.finish()
    c.racers([(-7, 7), (7, 4), (-3.5, -3), (3.5, -3)])
    return c


def level2():
    """A zigzag: every road shifts sideways, so the straight line to the finish misses the next one."""
    c = Course(2)
    start(c)
    supply(c, c.z - 16, 9)
    c.coins(c.z - 30, c.z - 18, dx=-4)
    c.gap(4, sink=3)
    for i, dx in enumerate((-6, 7, -7, 6)):
        # Every other road lies below a drop: its pickups start where a long glide comes down.
        first = LANDING if i % 2 == 1 else 10
        s = c.platform(first + 40, width=20, dx=dx)
        c.coins(s + first, s + first + 12, dx=-dx * 0.2)
        supply(c, s + first + 16, 10)
        if i == 1:
            c.gate(s + first + 14, "Multiplier", 2)
            # Past the end of the wing rows, so no lane of them runs into it.
            c.trap(s + first + 34, dx=-7.5)
        if i == 1:
            # Before a gap, not a drop: a boosted glide off a drop would overshoot the road below.
            c.booster(s + first + 36)
        if i == 3:
            c.gate(s + first + 14, "Adder", 15, dx=3)
            c.gate(s + first + 14, "Multiplier", 4, dx=-3)
        c.drop(23) if i % 2 == 0 else c.gap(7)
    s = c.platform(50, dx=-5)
    c.coins(s + 14, s + 30)
    supply(c, s + 34, 10)
    c.towers(6)
    s = c.platform(50, dx=4)
    c.bumper(s + 6, dx=-6)
    c.coins(s + 4, s + 30)
    c.trap(s + 20, dx=7.5)
    c.trap(s + 28, dx=-7.5)
    c.enemy(s + 24, dx=-1)
    supply(c, s + 34, 10)
    c.gap(8)
    s = c.platform(50, dx=-5)
    c.coins(s + 4, s + 24, dx=2)
    c.enemy(s + 30, dx=1)
    supply(c, s + 26, 9)
    c.gate(s + 40, "Adder", 10)
    c.gap(9)
    c.finish()
    c.racers([(-7, 0), (7, -1), (-3.5, -3)])
    return c


def level3():
    """Tower country: long runs of stepping columns between a few wide roads."""
    c = Course(3)
    start(c)
    c.coins(c.z - 30, c.z - 18, dx=3)
    supply(c, c.z - 16, 7)
    c.towers(6, spacing=14, side=1, top=13)
    s = c.platform(50, width=20)
    c.gate(s + 10, "Multiplier", 3)
    supply(c, s + 20, 7)
    c.trap(s + 36, dx=7.5)
    c.reveal_zone(s + 6, [(30, -2, False), (36, 2, False)])
    c.drop(25)
    s = c.platform(100, width=20)
    c.coins(s + LANDING, s + LANDING + 16)
    supply(c, s + LANDING + 20, 11)
    c.bumper(s + LANDING - 12, dx=6)
    c.enemy(s + LANDING - 4, dx=0, big=True)
    c.booster(s + 94)
    c.gap(22, sink=4)
    c.towers(8, spacing=10.5, side=4, top=9)
    s = c.platform(60)
    c.gate(s + 12, "Adder", 10, dx=-3)
    c.gate(s + 12, "Multiplier", 2, dx=3)
    supply(c, s + 20, 7)
    c.trap(s + 36, dx=-7.5)
    supply(c, s + 44, 10)
    c.gap(12)
    s = c.platform(45)
    c.coins(s + 3, s + 33)
    supply(c, s + 34, 6)
    c.drop(21)
    s = c.platform(70)
    c.coins(s + LANDING, s + LANDING + 14)
    c.towers(5, spacing=9.5)
    s = c.platform(60)
    c.coins(s + 4, s + 40, dx=-2)
    supply(c, s + 42, 8)
    c.gap(9)
    c.finish()
    c.racers([(-7, -1), (7, -2), (-3.5, -3), (3.5, -3)])
    return c


def level4():
    """Long descents: big drops the bots dive for, separated by boosted glides."""
    c = Course(4)
    start(c)
    supply(c, c.z - 20, 11)
    c.coins(c.z - 27, c.z - 22)
    c.gap(4, sink=3)
    s = c.platform(60, dx=4)
    c.gate(s + 10, "Multiplier", 2)
    c.coins(s + 15, s + 45, dx=-3)
    c.trap(s + 50, dx=7.5)
    c.drop(30)
    s = c.platform(110, dx=-5)
    c.coins(s + LANDING, s + LANDING + 14)
    supply(c, s + LANDING + 18, 9)
    c.booster(s + 102)
    c.gap(24, sink=4)
    s = c.platform(45, dx=5)
    c.gate(s + 14, "Adder", 12, dx=2)
    c.trap(s + 25, dx=-7.5)
    supply(c, s + 30, 6)
    c.drop(26)
    s = c.platform(80)
    supply(c, s + LANDING, 6)
    c.towers(4)
    s = c.platform(60, dx=-4)
    # Reached on foot from the columns: a zone on the road below a drop would be glided over.
    c.reveal_zone(s + 4, [(40, 0, True), (50, -2, False)])
    c.coins(s + 4, s + 50)
    c.gate(s + 30, "Multiplier", 3, dx=-2)
    supply(c, s + 36, 7)
    c.drop(35)
    s = c.platform(110, dx=6)
    c.coins(s + LANDING, s + LANDING + 14)
    c.trap(s + LANDING + 18, dx=-7.5)
    supply(c, s + LANDING + 22, 9)
    c.booster(s + 102)
    c.gap(22, sink=4)
    s = c.platform(50)
    c.bumper(s + 4, dx=-6)
    c.coins(s + 4, s + 36)
    c.enemy(s + 20, dx=-1, big=True)
    c.enemy(s + 26, dx=2)
    supply(c, s + 30, 7)
    c.gate(s + 42, "Multiplier", 2)
    c.gap(6)
    c.finish()
    c.racers([(-7, -4), (7, -4), (-3.5, -5), (3.5, -5)])
    return c


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_RESOURCES
    for name, node in templates().items():
        write(os.path.join(root, "Prefabs", "Course", name + ".prefab.json"), node)
    for make in (level1, level2, level3, level4):
        course = make()
        course.check()
        write(os.path.join(root, "Prefabs", "Levels", "Level%d.prefab.json" % course.number), course.node())
        print("Level%d: length %.0f, bottom %.1f, %s" % (
            course.number, course.z - SPAWN[2], course.y,
            ", ".join("%s %d" % kv for kv in sorted(course.counts.items()))))


if __name__ == "__main__":
    main()
