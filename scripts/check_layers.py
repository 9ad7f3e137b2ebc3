#!/usr/bin/env python3
"""Checks the layering of the world server's include lines.

Every file of world/ belongs to a layer; a file may include its own layer and the layers below it. The
include lines that point upwards today are recorded in scripts/layers_upward.txt; the check fails on an
upward line that is not recorded (a new one) and on a recorded line that is gone (so the list only
shrinks: rewrite it with --update). It also prints the size of the largest include circle, a header and
its source file counted as one node, and whether a circle crosses folders.

    scripts/check_layers.py            check (exit 1 on a new or a stale line)
    scripts/check_layers.py --update   rewrite the recorded list from the tree
    scripts/check_layers.py --list     print every upward line with both layers
"""
import argparse
import fnmatch
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RECORD = os.path.join(ROOT, "scripts", "layers_upward.txt")

# Layers from the bottom up. Features are ordered among themselves: a feature may include the ones before it.
LAYERS = [
    "platform", "base", "data", "wire", "objects",
    "items", "social", "skills", "drops", "crafting", "combat", "monsters", "economy", "quests",
    "events", "handlers", "app",
]
RANK = {name: i for i, name in enumerate(LAYERS)}

# First match wins: (pattern on the path below the root, layer). A folder's own rule stands last.
RULES = [
    ("platform/*", "platform"),
    ("common/*", "platform"),
    # base files that send to users or act on the objects stand with their callers
    ("world/base/notice.*", "wire"),
    ("world/base/color_message.*", "wire"),
    ("world/base/extended_character_messages.*", "wire"),
    ("world/base/disconnect_player.*", "objects"),
    ("world/base/status_beacon.*", "objects"),
    ("world/base/geometry.*", "objects"),
    ("world/base/settings/potion_use.*", "objects"),
    ("world/base/*", "base"),
    # the fixed text fields of names, which the records fill as the messages do
    ("world/links/link_text.h", "base"),
    # the quest scripts' binding and their host are the quest feature's own; start-up only runs them
    ("world/app/quest_script_binding.*", "quests"),
    ("world/app/*", "app"),
    ("world/data/*", "data"),
    ("world/wire/*", "wire"),
    # the item-buff table the buff code reads
    ("world/items/item_add_option.*", "data"),
    # buffs: an object's buffs are object state, the buff table a loaded table
    ("world/skills/buff_script_loader.*", "data"),
    ("world/skills/buff_operations.*", "objects"),
    ("world/skills/buff_effect.*", "objects"),
    ("world/skills/buff_effect_slot.cpp", "objects"),
    ("world/skills/buff_state_message.cpp", "objects"),
    ("world/skills/period_buffs.*", "objects"),
    # the class table and the shield and BP maxima the object code reads
    ("world/combat/default_class_info.*", "data"),
    ("world/combat/shield_bp_maxima.*", "objects"),
    # the skill table and the slot record it keeps are read by the object code's skill lists and costs
    ("world/skills/magic_damage.*", "data"),
    ("world/skills/magic_inf.h", "data"),
    ("world/items/xml_list.h", "data"),
    # the experience rates the kill experience reads
    ("world/combat/exp_manager.*", "objects"),
    # a formula call over the script host, for every feature's formulas
    ("world/combat/script_call.h", "base"),
    # the object and user records and the object table lie under everything that reads them
    ("world/objects/object_table.*", "data"),
    ("world/objects/object_data.h", "data"),
    ("world/objects/user_data.*", "data"),
    ("world/objects/stored_character.h", "data"),
    ("world/objects/place_field.h", "data"),
    ("world/objects/rule_values.h", "data"),
    ("world/objects/object_predicates.h", "data"),
    ("world/objects/value_ranges.h", "data"),
    ("world/objects/experience.h", "data"),
    ("world/objects/viewport_records.*", "data"),
    ("world/objects/viewport_entry.h", "data"),
    # the monster attribute tables with their file reading, and a monster's action flags: what the object code reads
    ("world/monsters/monster_xml.h", "data"),
    ("world/monsters/monster_attr.*", "data"),
    ("world/monsters/custom_monster_attr.*", "data"),
    ("world/monsters/monster_act_flags.h", "data"),
    ("world/social/guild_record.h", "data"),
    # the union and rival table the guild marks and the kill rules read
    ("world/social/guild_union.*", "data"),
    # the reward record the givers fill, and the price table the item prices read
    ("world/economy/vuziruv_case_item.h", "data"),
    ("world/economy/item_value.*", "items"),
    ("world/objects/object_message.h", "data"),
    # records the object and user records hold
    ("world/items/item.h", "data"),
    ("world/items/item_attribute.*", "data"),
    ("world/items/item_class.*", "data"),
    ("world/items/item_380_option_sums.h", "data"),
    ("world/items/socket_option_entry.h", "data"),
    ("world/items/socket_option.*", "data"),
    ("world/items/set_item.h", "data"),
    ("world/items/harmony_option.h", "data"),
    ("world/items/formula_data.*", "data"),
    ("world/items/box_grid.*", "data"),
    ("world/skills/buff_slot.h", "data"),
    ("world/skills/skill_delay.h", "data"),
    ("world/combat/figure_reset.*", "data"),
    ("world/combat/combo_attack.h", "data"),
    ("world/combat/attack_figures.h", "data"),
    ("world/combat/pentagram_figures.h", "data"),
    ("world/combat/master_figure_values.h", "data"),
    ("world/quests/user_quest_info.h", "data"),
    ("world/monsters/evolution_monster_info.h", "data"),
    ("world/monsters/bot_buff_entry.h", "data"),
    ("world/monsters/monster_ai_agro.h", "data"),
    ("world/economy/restore_item_data.h", "data"),
    ("world/economy/vuziruv_case_data.h", "data"),
    ("world/economy/hunting_record_state.h", "data"),
    # the class speed limits and the chat's prohibited words are settings; the companion messages are layouts
    ("world/economy/character_speed_limit.*", "base"),
    ("world/social/chat_filters.*", "base"),
    ("world/economy/pexi_messages.h", "wire"),
    # client senders, message layouts and link requests are the wire, under every feature
    ("world/protocol/*_senders.*", "wire"),
    ("world/protocol/*_senders_*", "wire"),
    ("world/protocol/*_messages.*", "wire"),
    ("world/protocol/client_frame.h", "wire"),
    ("world/protocol/wire_bytes.h", "wire"),
    ("world/protocol/protocol_route.h", "wire"),
    # the friend requests check the client's names and answer it: handlers that also ask the link
    ("world/links/friend_requests.*", "handlers"),
    # the save queue holds what the storage link's requests wait to send
    ("world/links/storage_save_queue.*", "wire"),
    ("world/links/*_requests.*", "wire"),
    ("world/links/*_messages.h", "wire"),
    ("world/links/*_frames.h", "wire"),
    # the kill-count list and its report to the storage server
    ("world/monsters/monster_kill_count.*", "wire"),
    # what a monster object keeps of its fights (who hit it, who threatens it), its set-up from the tables, the
    # spawn table that places it and the lookups they share
    ("world/monsters/monster_hit_damage.*", "objects"),
    ("world/monsters/monster_ai_agro.*", "objects"),
    ("world/monsters/monster_setup.*", "objects"),
    ("world/monsters/monster_set_base.*", "objects"),
    ("world/monsters/monster_object_common.h", "objects"),
    # the wandering quest NPCs are placed and moved by the per-second pass
    ("world/monsters/quest_npc_teleport.*", "objects"),
    # the excellent option picks of new items
    ("world/monsters/excellent_option_picks.*", "items"),
    # the party table with the sends of its lists, under the object code that reads and changes parties
    ("world/social/party.*", "wire"),
    ("world/items/item_encoding.*", "wire"),
    # a loaded character's set-up is the character load answer's work, and only that answer calls it
    ("world/objects/character_setup.*", "handlers"),
    # the frame of the timed events and the daily quests: start times, notices, objects put up; it names no event
    ("world/events/world/scheduled_event.*", "objects"),
    ("world/objects/*", "objects"),
    ("world/items/*", "items"),
    # the chat commands hand a typed line to every feature: handlers the command table runs
    ("world/social/*_commands.cpp", "handlers"),
    ("world/social/command_rows.h", "handlers"),
    ("world/social/*", "social"),
    ("world/skills/*", "skills"),
    ("world/drops/*", "drops"),
    ("world/crafting/*", "crafting"),
    ("world/combat/*", "combat"),
    ("world/monsters/*", "monsters"),
    ("world/economy/*", "economy"),
    # an NPC's talk answers the client's talk request, beside the other request handlers
    ("world/quests/npc_talk.*", "handlers"),
    ("world/quests/npc_talk_handlers.*", "handlers"),
    ("world/quests/*", "quests"),
    ("world/events/*", "events"),
    ("world/protocol/*", "handlers"),
    ("world/links/*", "handlers"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    for pattern, layer in RULES:
        if fnmatch.fnmatchcase(path, pattern):
            return layer
    return None


def world_files():
    for folder, _, names in os.walk(os.path.join(ROOT, "world")):
        for name in names:
            if name.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(folder, name), ROOT).replace(os.sep, "/")


def include_lines(files):
    """(source, target) of every include of a world/ file, in file order."""
    lines = []
    for path in sorted(files):
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            for text in f:
                m = INCLUDE.match(text)
                if m and m.group(1).startswith("world/"):
                    lines.append((path, m.group(1)))
    return lines


def upward(lines):
    out = []
    for source, target in lines:
        a, b = layer_of(source), layer_of(target)
        if a is None or b is None:
            continue
        if RANK[b] > RANK[a]:
            out.append((source, target, a, b))
    return out


def largest_circle(lines):
    """Largest strongly connected set of the include graph, a header with its source file as one node."""
    node = lambda p: os.path.splitext(p)[0]
    graph = defaultdict(set)
    for source, target in lines:
        if node(source) != node(target):
            graph[node(source)].add(node(target))
    index, low, on_stack, stack, comps = {}, {}, set(), [], []
    counter = [0]

    def strong(v):
        # iterative Tarjan: the include graph is deep enough to exhaust Python's recursion
        work = [(v, iter(sorted(graph[v])))]
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        while work:
            u, children = work[-1]
            for w in children:
                if w not in index:
                    index[w] = low[w] = counter[0]
                    counter[0] += 1
                    stack.append(w)
                    on_stack.add(w)
                    work.append((w, iter(sorted(graph[w]))))
                    break
                if w in on_stack:
                    low[u] = min(low[u], index[w])
            else:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[u])
                if low[u] == index[u]:
                    comp = []
                    while True:
                        w = stack.pop()
                        on_stack.discard(w)
                        comp.append(w)
                        if w == u:
                            break
                    comps.append(comp)

    for v in sorted(set(graph) | {t for ts in graph.values() for t in ts}):
        if v not in index:
            strong(v)
    comps.sort(key=len, reverse=True)
    return comps


def folder(node):
    return node.rsplit("/", 1)[0]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--update", action="store_true", help="rewrite the recorded list from the tree")
    ap.add_argument("--list", action="store_true", help="print every upward include with both layers")
    args = ap.parse_args()

    files = list(world_files())
    unplaced = sorted(p for p in files if layer_of(p) is None)
    if unplaced:
        print("check_layers: no layer for " + ", ".join(unplaced), file=sys.stderr)
        return 1
    lines = include_lines(files)
    up = upward(lines)
    found = sorted({f"{s} -> {t}" for s, t, _, _ in up})

    if args.list:
        for s, t, a, b in up:
            print(f"{s} ({a}) -> {t} ({b})")

    comps = largest_circle(lines)
    big = comps[0] if len(comps) and len(comps[0]) > 1 else []
    big_files = sum(1 for p in files if os.path.splitext(p)[0] in set(big))
    crossing = [c for c in comps if len({folder(n) for n in c}) > 1]
    print(f"check_layers: {len(lines)} include lines of world/, {len(up)} pointing upwards; "
          f"largest include circle {big_files} files; "
          f"{len(crossing)} circle(s) across folders")

    if args.update:
        with open(RECORD, "w", encoding="utf-8") as f:
            f.write("# Include lines of world/ that point upwards (scripts/check_layers.py). This list only shrinks.\n")
            for line in found:
                f.write(line + "\n")
        print(f"check_layers: recorded {len(found)} upward include lines in {os.path.relpath(RECORD, ROOT)}")
        return 0

    recorded = set()
    if os.path.exists(RECORD):
        with open(RECORD, encoding="utf-8") as f:
            recorded = {l.strip() for l in f if l.strip() and not l.startswith("#")}
    new = [l for l in found if l not in recorded]
    stale = sorted(recorded - set(found))
    for l in new:
        print(f"check_layers: new upward include: {l}", file=sys.stderr)
    if stale:
        print(f"check_layers: {len(stale)} recorded upward include(s) are gone: "
              "run scripts/check_layers.py --update to shrink the list", file=sys.stderr)
    return 1 if new or stale else 0


if __name__ == "__main__":
    sys.exit(main())
