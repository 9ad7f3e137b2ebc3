#!/usr/bin/env python3
"""The world servers of a run, in one list: worlds.ini (data/worlds.ini, the sample's; local/worlds.ini takes its
place). One section per world server, named after its working folder under var/run/:

  [Valdor]
  ServerCode = 0          its ServerCode, and the Code of its rows in the server tables
  ServerName = Valdor-1   its ServerName, and the name the gateway lists
  ServerType = 0          0 ordinary world, 1 castle siege, 2 guild obelisk war, 3 cross-server battlefield
  Port = 55901            the port game clients play on (local/ports.ini moves it)
  Maps = other            the maps it hosts: numbers and ranges ("30, 31, 34", "24-29"), or "other": every map that
                          no other server of the list names
  IP = 127.0.0.1          the address clients are sent to (the default)
  Group = 0               its server group (the default)
  Visible = 1             0: the gateway does not list it (its address is still given for its code)

run.sh lays out each server's working folder from data/Valdor/ (the world server's settings), then data/FOLDER/ and
local/FOLDER/ over it, writes the list's keys and every port into it, and writes the server tables from the list:
Data/MapServerInfo.xml and Data/MapServerInfo.ini (with those of every Data-N folder) and Tavish/ServerList.xml.

  worlds.py lay-out RUN_DIR   lays out the working folders, the ports and the tables under RUN_DIR
  worlds.py tables RUN_DIR    writes the server tables of the list in RUN_DIR into the files under RUN_DIR
"""
import configparser
import dataclasses
import glob
import html
import os
import re
import shutil
import sys

from profile_ini import ini_int, ini_text, read_ini, set_keys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
# A second run beside the first (the tests) lays out from a local folder of its own.
LOCAL = os.environ.get("VALDOR_LOCAL") or os.path.join(ROOT, "local")
LIST = "worlds.ini"
BASE = "Valdor"  # data/Valdor: the settings every world server starts from
LAST_MAP = 116
SERVER_TYPES = range(0, 4)
RESERVED_FOLDERS = {"data", "kestrin", "tavish", "console", "start"}  # "start": a word of run.sh's console
KEYS = {"servercode", "servername", "servertype", "port", "maps", "ip", "group", "visible"}


@dataclasses.dataclass(frozen=True)
class World:
    folder: str
    code: int
    name: str
    type: int
    port: int
    maps: frozenset  # empty: "other"
    ip: str = "127.0.0.1"
    group: int = 0
    visible: int = 1

    @property
    def hosts_the_rest(self):
        return not self.maps


def _fail(path, text):
    sys.exit(f"worlds: {path}: {text}")


def _number(path, folder, key, text, low, high):
    if not re.fullmatch(r"-?\d+", text.strip()):
        _fail(path, f"[{folder}] {key} = {text} is no number")
    value = int(text)
    if not low <= value <= high:
        _fail(path, f"[{folder}] {key} = {value} lies outside {low}-{high}")
    return value


def _maps(path, folder, text):
    if text.strip().lower() == "other":
        return frozenset()
    maps = set()
    for part in (p.strip() for p in text.split(",")):
        bounds = part.split("-")
        if not part or len(bounds) > 2:
            _fail(path, f"[{folder}] Maps = {text}: \"{part}\" is neither a map nor a range")
        low, high = (_number(path, folder, "Maps", b, 0, LAST_MAP) for b in (bounds[0], bounds[-1]))
        if low > high:
            _fail(path, f"[{folder}] Maps = {text}: the range {part} runs backwards")
        maps.update(range(low, high + 1))
    return frozenset(maps)


def read(path):
    """The world servers of the list, in its order; a bad list stops with its reason."""
    parser = configparser.ConfigParser(interpolation=None, comment_prefixes=(";", "#"), inline_comment_prefixes=(";",),
                                       strict=True, default_section="\0")
    try:
        with open(path, encoding="latin-1") as f:
            parser.read_file(f)
    except OSError as e:
        _fail(path, f"cannot be read ({e.strerror})")
    except configparser.Error as e:
        _fail(path, str(e).splitlines()[0])
    worlds = []
    for folder in parser.sections():
        section = parser[folder]
        if not re.fullmatch(r"[A-Za-z0-9][A-Za-z0-9_-]{0,31}", folder) or folder.lower() in RESERVED_FOLDERS or \
                folder.lower().startswith("data-"):
            _fail(path, f"[{folder}] is not a name for a world server's working folder")
        unknown = sorted(set(section) - KEYS)
        if unknown:
            _fail(path, f"[{folder}] unknown key(s) {', '.join(unknown)}")
        missing = [k for k in ("ServerCode", "ServerName", "Port", "Maps") if k.lower() not in section]
        if missing:
            _fail(path, f"[{folder}] lacks {', '.join(missing)}")
        name = section["servername"].strip()
        if not name or len(name) > 49:
            _fail(path, f"[{folder}] ServerName has 1 to 49 characters")
        ip = section.get("ip", "127.0.0.1").strip()
        if not re.fullmatch(r"[0-9A-Za-z.:-]{1,15}", ip):
            _fail(path, f"[{folder}] IP = {ip} is no address of at most 15 characters")
        worlds.append(World(
            folder=folder,
            code=_number(path, folder, "ServerCode", section["servercode"], 0, 32767),
            name=name,
            type=_number(path, folder, "ServerType", section.get("servertype", "0"), SERVER_TYPES.start,
                         SERVER_TYPES.stop - 1),
            port=_number(path, folder, "Port", section["port"], 1, 65535),
            maps=_maps(path, folder, section["maps"]),
            ip=ip,
            group=_number(path, folder, "Group", section.get("group", "0"), 0, 99),
            visible=_number(path, folder, "Visible", section.get("visible", "1"), 0, 1)))
    if not worlds:
        _fail(path, "lists no world server")
    for attribute, what in (("code", "ServerCode"), ("folder", "working folder")):
        values = [getattr(w, attribute) if attribute == "code" else w.folder.lower() for w in worlds]
        twice = sorted({v for v in values if values.count(v) > 1}, key=str)
        if twice:
            _fail(path, f"two world servers have the {what} {twice[0]}")
    return worlds


def default_list(local=LOCAL):
    """The list a run uses: local/'s, else the sample's."""
    own = os.path.join(local, LIST)
    return read(own if os.path.exists(own) else os.path.join(DATA, LIST))


def run_list(run_dir):
    """The world servers laid out under run_dir; without a list there (a layout made by hand), the one world server
    of the folder Valdor, as its Valdor.ini gives it."""
    path = os.path.join(run_dir, LIST)
    if os.path.exists(path):
        return read(path)
    ini = read_ini(os.path.join(run_dir, BASE, "Valdor.ini"))
    return [World(folder=BASE, code=ini_int(ini, "ValdorInfo", "ServerCode", 0),
                  name=ini_text(ini, "ValdorInfo", "ServerName", BASE),
                  type=ini_int(ini, "ValdorInfo", "ServerType", 0),
                  port=ini_int(ini, "ValdorInfo", "ValdorPort", 55901), maps=frozenset())]


# ---- the server tables ----------------------------------------------------------------------------------------

def _hosts(worlds):
    """{map: [codes of the servers that name it]}."""
    hosts = {}
    for w in worlds:
        for m in w.maps:
            hosts.setdefault(m, []).append(w.code)
    return hosts


def map_server_rows(worlds, ports):
    """(ServerList rows, ServerMapping rows) of the map-server table. A server that hosts the rest starts with every
    map (Initiation 1) and sends the maps others name to them (one host: that one; several: one at random); a server
    of named maps starts with none (Initiation -1: a move goes to the server the player came from when it hosts the
    map, else to the hosting server of the highest code) and hosts its own."""
    hosts = _hosts(worlds)
    servers, mapping = [], []
    for w in worlds:
        servers.append(f'<Server Code="{w.code}" Group="{w.group}" Initiation="{1 if w.hosts_the_rest else -1}" '
                       f'IP="{w.ip}" Port="{ports[w.folder]}" />')
        if w.hosts_the_rest:
            for m in sorted(hosts):
                dest = hosts[m][0] if len(hosts[m]) == 1 else -1
                mapping.append(f'<Server Code="{w.code}" MoveAble="0" MapNumber="{m}" DestServerCode="{dest}" />')
        else:
            mapping += [f'<Server Code="{w.code}" MoveAble="1" MapNumber="{m}" />' for m in sorted(w.maps)]
    return servers, mapping


def server_list_rows(worlds, ports):
    return [f'<Server Code="{w.code}" Name="{html.escape(w.name)}" IP="{w.ip}" Port="{ports[w.folder]}" '
            f'Visible="{w.visible}" />' for w in worlds]


def _replace_block(path, tag, rows, inside=None):
    """The rows as the whole content of the element <tag> (the first one below <inside>, when given)."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    scope = re.search(rf"<{inside}\b.*?</{inside}>", text, re.S) if inside else None
    start, end = scope.span() if scope else (0, len(text))
    block = re.compile(rf"^([ \t]*)<{tag}>.*?</{tag}>", re.S | re.M)
    found = block.search(text, start, end)
    if not found:
        sys.exit(f"worlds: {path} has no <{tag}> element to write the world servers into")
    indent = found.group(1)
    body = "".join(f"{indent}    {row}\n" for row in rows)
    text = text[:found.start()] + f"{indent}<{tag}>\n{body}{indent}</{tag}>" + text[found.end():]
    with open(f"{path}.tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(f"{path}.tmp", path)


def table_files(run_dir):
    """The map-server tables of every data folder under run_dir."""
    return sorted(p for pattern in ("Data/MapServerInfo.xml", "Data/MapServerInfo.ini", "Data-*/MapServerInfo.xml",
                                    "Data-*/MapServerInfo.ini") for p in glob.glob(os.path.join(run_dir, pattern)))


def write_tables(run_dir, worlds, ports):
    servers, mapping = map_server_rows(worlds, ports)
    for path in table_files(run_dir):
        _replace_block(path, "ServerList", servers, inside="MapServer")
        _replace_block(path, "ServerMapping", mapping, inside="MapServer")
    _replace_block(os.path.join(run_dir, "Tavish", "ServerList.xml"), "ServerList", server_list_rows(worlds, ports))


# ---- the working folders --------------------------------------------------------------------------------------

def lay_out_folders(run_dir, worlds, data=DATA, local=LOCAL):
    """Each world server's folder: data/Valdor/, then data/FOLDER/ and local/FOLDER/ over it (Log/ and the rest of an
    earlier run stay), with the list's keys in its Valdor.ini."""
    for w in worlds:
        work = os.path.join(run_dir, w.folder)
        for source in (os.path.join(data, BASE), os.path.join(data, w.folder), os.path.join(local, w.folder)):
            if os.path.isdir(source):
                shutil.copytree(source, work, dirs_exist_ok=True)
        set_keys(os.path.join(work, "Valdor.ini"), "ValdorInfo",
                 {"ServerCode": w.code, "ServerName": w.name, "ServerType": w.type})


def lay_out(run_dir, data=DATA, local=LOCAL):
    import ports as port_setting
    worlds = read(os.path.join(run_dir, LIST))
    lay_out_folders(run_dir, worlds, data, local)
    ports = port_setting.resolve(run_dir, worlds, os.path.join(local, port_setting.SETTING_NAME))
    port_setting.apply(run_dir, ports, worlds)
    write_tables(run_dir, worlds, ports)
    return worlds, ports


def main(argv):
    if len(argv) == 2 and argv[0] in ("lay-out", "tables"):
        run_dir = argv[1]
        if argv[0] == "tables":
            import ports as port_setting
            worlds = read(os.path.join(run_dir, LIST))
            write_tables(run_dir, worlds, port_setting.resolve(run_dir, worlds, None))
            return 0
        worlds, _ = lay_out(run_dir)
        print("worlds: " + ", ".join(f"{w.folder} (code {w.code}, {w.name})" for w in worlds) + f" under {run_dir}")
        return 0
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
