#!/usr/bin/env python3
"""The ports of a run, set in one small file, local/ports.ini:

  [Ports]
  Base = 57000          every port not named below is Base + its offset (see PORTS)
  Valdor = 57102        a port of its own

run.sh writes them into every settings file it lays out under var/run/ (after the copies of data/ and local/),
and the test client takes Valdor's from here. Without the file nothing is rewritten: the files keep their ports.

  ports.py apply RUN_DIR    writes the ports into the settings files under RUN_DIR
  ports.py show             prints them, one "name port" a line
"""
import os
import re
import sys

from profile_ini import ini_int, read_ini, set_keys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SETTING = os.path.join(ROOT, "local", "ports.ini")

# name, offset from Base, the sample's port
PORTS = [
    ("TavishClient", 0, 44405),  # TCP, game clients meet the gateway
    ("TavishStatus", 1, 55667),  # UDP, the world servers' status datagrams
    ("Valdor", 2, 55901),        # TCP, game clients play
    ("Pellam", 3, 55970),        # TCP, Kestrin's login service
    ("Kestrin", 4, 55960),       # TCP, Kestrin's storage service
    ("ExKestrin", 5, 55906),     # TCP, Kestrin's extended storage service
]

# Where each port stands: INI files (section, key) and the server tables (XML: the Port of <Server Code=...> of
# Valdor's own ServerCode).
INI_KEYS = [
    ("Tavish/Tavish.ini", "Config", {"TCP_PORT": "TavishClient", "UDP_PORT": "TavishStatus"}),
    ("Kestrin/Kestrin.ini", "SETTINGS", {"PellamPort": "Pellam", "KestrinPort": "Kestrin",
                                         "ExKestrinPort": "ExKestrin"}),
    ("Valdor/Valdor.ini", "ValdorInfo", {"PellamPort": "Pellam", "KestrinPort": "Kestrin", "QuorinPort": "ExKestrin",
                                         "TavishPort": "TavishStatus", "ValdorPort": "Valdor"}),
]
SERVER_TABLES = ["Tavish/ServerList.xml", "Data/MapServerInfo.xml", "Data/MapServerInfo.ini"]


def read(setting=SETTING):
    """{name: port} of the setting file; None without it. A bad value stops with a message."""
    if not os.path.exists(setting):
        return None
    section = read_ini(setting).get("ports", {})
    known = {name.lower() for name, _, _ in PORTS} | {"base"}
    unknown = sorted(set(section) - known)
    if unknown:
        sys.exit(f"ports: {setting}: unknown key(s) {', '.join(unknown)} in [Ports]")
    base = ini_int({"ports": section}, "ports", "Base", 0)
    ports = {}
    for name, offset, default in PORTS:
        port = ini_int({"ports": section}, "ports", name, base + offset if base else default)
        if not 1 <= port <= 65535:
            sys.exit(f"ports: {setting}: {name} = {port} is no port")
        ports[name] = port
    if len(set(ports.values())) != len(ports):
        sys.exit(f"ports: {setting}: two ports are the same: {ports}")
    return ports


def valdor_port(default):
    """The port game clients play on: the setting's, else the default (the port of the Valdor.ini used)."""
    ports = read()
    return ports["Valdor"] if ports else default


def set_server_port(path, code, port):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    pattern = rf'(<Server\b[^>]*\bCode="{code}"[^>]*\bPort=")\d+(")'
    text, n = re.subn(pattern, rf"\g<1>{port}\g<2>", text)
    if n == 0:
        sys.exit(f"ports: {path} lists no server of code {code}")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def apply(run_dir, ports):
    for relative, section, keys in INI_KEYS:
        set_keys(os.path.join(run_dir, relative), section, {key: ports[name] for key, name in keys.items()})
    code = ini_int(read_ini(os.path.join(run_dir, "Valdor", "Valdor.ini")), "ValdorInfo", "ServerCode", 0)
    for relative in SERVER_TABLES:
        set_server_port(os.path.join(run_dir, relative), code, ports["Valdor"])


def main(argv):
    if argv[:1] == ["apply"] and len(argv) == 2:
        ports = read()
        if ports:
            apply(argv[1], ports)
            print("ports: " + ", ".join(f"{name} {port}" for name, port in ports.items()) + f" (from {SETTING})")
        return 0
    if argv == ["show"]:
        ports = read() or {name: default for name, _, default in PORTS}
        for name, port in ports.items():
            print(name, port)
        return 0
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
