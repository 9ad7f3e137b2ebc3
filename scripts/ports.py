#!/usr/bin/env python3
"""The ports of a run, set in one small file, local/ports.ini:

  [Ports]
  Base = 57000          every port not named below is Base + its offset (see PORTS and world_offsets)
  Valdor = 57102        a port of its own (a world server by the name of its working folder, see worlds.py)
  Database = 57110      the private database cluster's port

run.sh writes them into every settings file it lays out under var/run/ (after the copies of data/ and local/) and
into the server tables, and the test client takes the first world server's from here. Without the file the services
keep the ports of their own files (Tavish.ini, Kestrin.ini), which every world server is pointed at, and each world
server plays on the port of its row in worlds.ini.

  ports.py apply RUN_DIR    writes the ports into the settings files and the server tables under RUN_DIR (with a
                            worlds.ini there: lays out its world servers' folders first, as worlds.py lay-out)
  ports.py show             prints them, one "name port" a line
  ports.py database         prints the private cluster's port of the setting; nothing when it names none
"""
import os
import sys

from profile_ini import ini_int, read_ini, set_keys
import worlds as world_list

SETTING_NAME = "ports.ini"
SETTING = os.path.join(world_list.LOCAL, SETTING_NAME)
DATABASE = "Database"

# name, offset from Base, the sample's port
PORTS = [
    ("TavishClient", 0, 44405),  # TCP, game clients meet the gateway
    ("TavishStatus", 1, 55667),  # UDP, the world servers' status datagrams
    ("Pellam", 3, 55970),        # TCP, Kestrin's login service
    ("Kestrin", 4, 55960),       # TCP, Kestrin's storage service
    ("ExKestrin", 5, 55906),     # TCP, Kestrin's extended storage service
]
FIRST_WORLD_OFFSET = 2   # the first world server of the list: where the one world server always was
DATABASE_OFFSET = 6
NEXT_WORLDS_OFFSET = 7   # the second world server, then one more for each

# Where each service port stands: the listening program's INI (section, key), and the key of every Valdor.ini.
SERVICE_KEYS = [
    ("Tavish/Tavish.ini", "Config", {"TCP_PORT": "TavishClient", "UDP_PORT": "TavishStatus"}),
    ("Kestrin/Kestrin.ini", "SETTINGS", {"PellamPort": "Pellam", "KestrinPort": "Kestrin",
                                         "ExKestrinPort": "ExKestrin"}),
]
VALDOR_KEYS = {"PellamPort": "Pellam", "KestrinPort": "Kestrin", "QuorinPort": "ExKestrin",
               "TavishPort": "TavishStatus"}
# Kestrin's services by the switch that turns each on (KestrinOnlyMode 1 runs the storage service alone).
KESTRIN_SERVICES = [("Pellam", "UsePellam"), ("Kestrin", "UseKestrin"), ("ExKestrin", "UseExKestrin")]
PROTOCOLS = {"TavishStatus": "udp"}  # every other port is a TCP one


def world_offsets(worlds):
    """{working folder: offset from Base} of the world servers, in the list's order."""
    return {w.folder: FIRST_WORLD_OFFSET if i == 0 else NEXT_WORLDS_OFFSET + i - 1 for i, w in enumerate(worlds)}


def read(setting=SETTING, worlds=None):
    """{name: port} of the setting file (Database only when the file gives it, by its name or Base); None without
    the file. worlds: the world servers whose ports it names (default: the list of the run). A bad value stops with a
    message."""
    if not os.path.exists(setting):
        return None
    worlds = worlds if worlds is not None else world_list.default_list()
    section = read_ini(setting).get("ports", {})
    offsets = world_offsets(worlds)
    samples = [(name, offset, default) for name, offset, default in PORTS] + \
              [(w.folder, offsets[w.folder], w.port) for w in worlds]
    known = {name.lower() for name, _, _ in samples} | {"base", DATABASE.lower()}
    unknown = sorted(set(section) - known)
    if unknown:
        sys.exit(f"ports: {setting}: unknown key(s) {', '.join(unknown)} in [Ports]")
    values = {"ports": section}
    base = ini_int(values, "ports", "Base", 0)
    ports = {}
    for name, offset, default in samples + [(DATABASE, DATABASE_OFFSET, None)]:
        port = ini_int(values, "ports", name, base + offset if base else default)
        if port is None:
            continue
        if not 1 <= port <= 65535:
            sys.exit(f"ports: {setting}: {name} = {port} is no port")
        ports[name] = port
    if len(set(ports.values())) != len(ports):
        sys.exit(f"ports: {setting}: two ports are the same: {ports}")
    return ports


def service_port(ini, name):
    """The port of the service of that name ({section: {key: value}} of its program's INI, the sample's default)."""
    section, key = next((section, key) for _, section, keys in SERVICE_KEYS for key, n in keys.items() if n == name)
    return ini_int(ini, section, key, next(p for n, _, p in PORTS if n == name))


def kestrin_services(ini):
    """The names of the services that Kestrin's settings ({section: {key: value}}) turn on."""
    only = ini_int(ini, "SETTINGS", "KestrinOnlyMode", 0) == 1
    return [name for name, use in KESTRIN_SERVICES
            if ini_int(ini, "SETTINGS", use, 1) == 1 and (name == "Kestrin" or not only)]


def source_file(relative, local=None):
    """The file a run lays out at that path: local/'s when there is one, else data/'s."""
    own = os.path.join(local or world_list.LOCAL, relative)
    return own if os.path.exists(own) else os.path.join(world_list.DATA, relative)


def from_files(run_dir, worlds, path_of=None):
    """{name: port} as the files under run_dir give them (path_of(relative path): another place of each file): each
    service's of its own INI, each world server's of the list."""
    path_of = path_of or (lambda relative: os.path.join(run_dir, relative))
    ports = {}
    for relative, _, keys in SERVICE_KEYS:
        ini = read_ini(path_of(relative))
        ports.update({name: service_port(ini, name) for name in keys.values()})
    ports.update({w.folder: w.port for w in worlds})
    return ports


def planned():
    """[(name, protocol, port)] of every port that a run laid out from data/ and local/ listens on: Tavish's two,
    those of Kestrin's services that are on, each world server's, and the private database cluster's when the setting
    names it."""
    worlds = world_list.default_list()
    ports = read(SETTING, worlds) or from_files(None, worlds, source_file)
    kestrin = read_ini(source_file("Kestrin/Kestrin.ini"))
    names = ["TavishClient", "TavishStatus"] + kestrin_services(kestrin) + [w.folder for w in worlds] + \
        ([DATABASE] if DATABASE in ports else [])
    return [(name, PROTOCOLS.get(name, "tcp"), ports[name] % 65536) for name in names]


def resolve(run_dir, worlds, setting=SETTING):
    """The ports of the run: the setting's when there is one, else those of the files."""
    return (read(setting, worlds) if setting else None) or from_files(run_dir, worlds)


def valdor_port(default):
    """The port game clients play on the first world server: the setting's, else the default (the port of the
    Valdor.ini used)."""
    ports = read()
    worlds = world_list.default_list()
    return ports[worlds[0].folder] if ports else default


def database_port(setting=SETTING):
    """The private cluster's port of the setting, None when it names none."""
    ports = read(setting)
    return ports.get(DATABASE) if ports else None


def apply(run_dir, ports, worlds):
    for relative, section, keys in SERVICE_KEYS:
        set_keys(os.path.join(run_dir, relative), section, {key: ports[name] for key, name in keys.items()})
    for w in worlds:
        set_keys(os.path.join(run_dir, w.folder, "Valdor.ini"), "ValdorInfo",
                 {**{key: ports[name] for key, name in VALDOR_KEYS.items()}, "ValdorPort": ports[w.folder]})


def main(argv):
    if argv[:1] == ["apply"] and len(argv) == 2:
        # With its list the run gets its world servers' folders too; a layout made by hand gets its ports.
        if os.path.exists(os.path.join(argv[1], world_list.LIST)):
            worlds, ports = world_list.lay_out(argv[1])
        else:
            worlds = world_list.run_list(argv[1])
            ports = resolve(argv[1], worlds)
            apply(argv[1], ports, worlds)
            world_list.write_tables(argv[1], worlds, ports)
        print("ports: " + ", ".join(f"{name} {port}" for name, port in ports.items()))
        return 0
    if argv == ["show"]:
        worlds = world_list.default_list()
        ports = read(SETTING, worlds) or {**{n: p for n, _, p in PORTS}, **{w.folder: w.port for w in worlds}}
        for name, port in ports.items():
            print(name, port)
        return 0
    if argv == ["database"]:
        port = database_port()
        if port:
            print(port)
        return 0
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
