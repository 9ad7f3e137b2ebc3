#!/usr/bin/env python3
"""Before run.sh builds or starts anything: is every port the run will listen on free? The ports are those of the
layout from data/ and local/ (local/ports.ini, worlds.ini, the services' own files; ports.planned). A port another
socket holds (a listener, or a connection, most often an outgoing one that the system gave that port) is named
with what holds it, and the one line of local/ports.ini that moves every port out of the way.

  port_check.py     says nothing and exits 0 when all are free; else one line per held port, the remedy, exit 1
"""
import os
import socket
import sys

from profile_ini import read_ini
import ports as port_setting
from supervise import outgoing_range, socket_inodes, socket_rows

LISTEN = "0A"
TIME_WAIT = "06"  # a listener with SO_REUSEADDR (all three programs set it) binds over it
# The private cluster of db-setup.sh, which may be up already on its port of the setting.
CLUSTER_DIR = os.environ.get("PG_CLUSTER_DIR") or os.path.join(port_setting.world_list.ROOT, "var", "pg")
HIGHEST_BASE = 32768  # below Linux's usual range of outgoing connections
SUGGESTED_BASE = 23000


def _address(hex_address):
    """"0100007F:1F90" as ("127.0.0.1", 8080); IPv6 tables give 32 hex digits."""
    host, port = hex_address.rsplit(":", 1)
    raw = bytes.fromhex(host)
    if len(raw) == 4:
        text = socket.inet_ntop(socket.AF_INET, raw[::-1])
    else:
        text = socket.inet_ntop(socket.AF_INET6, b"".join(raw[i:i + 4][::-1] for i in range(0, 16, 4)))
    return text, int(port, 16)


def holders(protocol, port):
    """[(state, local (address, port), remote (address, port), inode)] of the sockets that keep the port from a
    listener: TCP ones that are not in TIME_WAIT and belong to a process (an orphan that is closing goes by itself),
    every UDP one."""
    found = []
    for fields in socket_rows(protocol):
        local, remote = _address(fields[1]), _address(fields[2])
        if local[1] != port:
            continue
        if protocol == "tcp" and (fields[3] == TIME_WAIT or fields[9] == "0"):
            continue
        found.append((fields[3], local, remote, fields[9]))
    return found


def processes():
    """{socket inode: (pid, program name)} of the processes whose folders this user may read."""
    owners = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/comm") as f:
                name = f.read().strip()
        except OSError:
            continue
        for inode in socket_inodes(pid):
            owners.setdefault(inode, (int(pid), name))
    return owners


def cluster_pid():
    """The pid of the private cluster's server when it runs, else None."""
    try:
        with open(os.path.join(CLUSTER_DIR, "data", "postmaster.pid")) as f:
            return int(f.readline())
    except (OSError, ValueError):
        return None


def describe(protocol, holder, owner):
    state, local, remote, _ = holder
    who = f"{owner[1]}, pid {owner[0]}" if owner else "a process of another user"
    if protocol == "udp":
        return f"a UDP socket bound to it ({who})"
    if state == LISTEN:
        return f"a listening socket ({who})"
    if remote[1] == 0:
        return f"a socket bound to it ({who})"
    return f"an outgoing connection from {local[0]}:{local[1]} to {remote[0]}:{remote[1]} ({who})"


def free(port, kind):
    with socket.socket(socket.AF_INET, kind) as s:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            s.bind(("0.0.0.0", port))
        except OSError:
            return False
    return True


def suggested_base(offsets, low):
    """A Base whose ports all lie below the range of outgoing connections and are free now (23000 when none is)."""
    top = min(HIGHEST_BASE, low) - max(offsets) - 1
    for base in range(SUGGESTED_BASE, top + 1, 100):
        if all(free(base + o, socket.SOCK_STREAM) and free(base + o, socket.SOCK_DGRAM) for o in offsets):
            return base
    return SUGGESTED_BASE


def moving_lines(worlds):
    """The lines that move every port of a run of these world servers: the one line of local/ports.ini, with a
    Base whose ports are free now and lie below the range of outgoing connections."""
    offsets = [o for _, o, _ in port_setting.PORTS] + list(port_setting.world_offsets(worlds).values()) + \
        [port_setting.DATABASE_OFFSET]
    span = outgoing_range() or (HIGHEST_BASE, 60999)
    base = suggested_base(offsets, span[0])
    where = os.path.relpath(port_setting.SETTING, port_setting.world_list.ROOT)
    where = port_setting.SETTING if where.startswith("..") else where
    return [f"One line in {where} moves every port of the run to Base plus its offset (Base to Base + "
            f"{max(offsets)}), here below the range of outgoing connections ({span[0]}-{span[1]}), where any "
            "program's connection may take a port (see Moving the ports in the README):",
            "    [Ports]",
            f"    Base = {base}"]


def check(planned, say):
    """Says which of the planned ports [(name, protocol, port)] are held and by what; True when all are free."""
    owners = None
    held = []
    for name, protocol, port in planned:
        found = holders(protocol, port)
        if not found:
            continue
        if owners is None:
            owners, ours = processes(), cluster_pid()
        found = [(h, owners.get(h[3])) for h in found]
        # The connections a listener on the port accepted go with it.
        if any(h[0] == LISTEN for h, _ in found):
            found = [(h, o) for h, o in found if h[0] == LISTEN]
        if name == port_setting.DATABASE and ours and all(o and o[0] == ours for _, o in found):
            continue  # the private cluster, up already: db-setup.sh takes it as it is
        held.append(name)
        for holder, owner in found:
            say(f"run.sh: port {port} ({name}, {protocol.upper()}) is held by {describe(protocol, holder, owner)}")
    if not held:
        return True
    named = {key.lower() for key in read_ini(port_setting.SETTING).get("ports", {})} - {"base"}
    own = [name for name in held if name.lower() in named]
    first, *rest = moving_lines(port_setting.world_list.default_list())
    say(f"run.sh: nothing was built or started. {first}")
    for line in rest:
        say(line)
    if own:
        say(f"run.sh: {', '.join(own)} named in {port_setting.SETTING} keep(s) the port named there: change or remove "
            "that line too")
    return False


def main(argv):
    if argv:
        sys.exit(__doc__)
    return 0 if check(port_setting.planned(), print) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
