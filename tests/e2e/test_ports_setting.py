"""local/ports.ini, the one setting of the ports (scripts/ports.py), and worlds.ini, the one list of the world
servers (scripts/worlds.py): a base and ports of their own, each world server at its own offset, refused when a
name is unknown or two ports meet; a list refused with its reason; the folders, ports and server tables written from
them into every file run.sh lays out, where the supervisor finds them again, and the sample's tables as the list
writes them; and the supervisor's reservation of the ports in the range of outgoing connections."""
import os
import shutil
import signal
import threading

import pytest

from support import DATA_DIR, local_ports
import ports as port_setting  # noqa: E402  (scripts/, on the path through support)
import supervise  # noqa: E402
import worlds as world_list  # noqa: E402
from supervise import ports_of  # noqa: E402

SAMPLE_WORLDS = world_list.read(os.path.join(DATA_DIR, "worlds.ini"))


def setting(tmp_path, text, name="ports.ini"):
    path = tmp_path / name
    path.write_text(text)
    return str(path)


SAMPLE_SERVICES = dict(TavishClient=44405, TavishStatus=55667, Pellam=55970, Kestrin=55960, ExKestrin=55906)


@pytest.mark.parametrize("text, wanted", [
    ("[Ports]\nBase = 57000\n", dict(TavishClient=57000, TavishStatus=57001, Pellam=57003, Kestrin=57004,
                                     ExKestrin=57005, Valdor=57002, ValdorSiege=57007, Database=57006)),
    ("[Ports]\nBase = 57000\nvaldor = 57102\n", dict(TavishClient=57000, TavishStatus=57001, Pellam=57003,
                                                   Kestrin=57004, ExKestrin=57005, Valdor=57102, ValdorSiege=57007,
                                                   Database=57006)),
    ("[Ports]\nValdor = 56001\n", dict(SAMPLE_SERVICES, Valdor=56001, ValdorSiege=55919)),
    ("[Ports]\nDatabase = 56100\nValdorSiege = 56002\n", dict(SAMPLE_SERVICES, Valdor=55901, ValdorSiege=56002,
                                                             Database=56100)),
], ids=["a base", "a base and a port of its own", "one port, the others the sample's",
        "the database and the second world server"])
def test_the_setting_gives_every_port(tmp_path, text, wanted):
    assert port_setting.read(setting(tmp_path, text), SAMPLE_WORLDS) == wanted


@pytest.mark.parametrize("text, message", [
    ("[Ports]\nValdr = 56001\n", "unknown key(s) valdr"),
    ("[Ports]\nBase = 57000\nValdor = 57000\n", "two ports are the same"),
    ("[Ports]\nBase = 57000\nValdorSiege = 57006\n", "two ports are the same"),
    ("[Ports]\nBase = 65530\n", "is no port"),
], ids=["a misspelt name", "two ports that meet", "a world server on the database's", "past the last port"])
def test_a_bad_setting_stops_with_its_reason(tmp_path, text, message):
    with pytest.raises(SystemExit) as stop:
        port_setting.read(setting(tmp_path, text), SAMPLE_WORLDS)
    assert message in str(stop.value)


def test_no_setting_leaves_the_files_as_they_are(tmp_path):
    assert port_setting.read(str(tmp_path / "missing.ini"), SAMPLE_WORLDS) is None


WORLD = "[{name}]\nServerCode = {code}\nServerName = {name}-{code}\nPort = {port}\nMaps = {maps}\n"


@pytest.mark.parametrize("text, message", [
    ("", "lists no world server"),
    (WORLD.format(name="A", code=0, port=1, maps="other") + WORLD.format(name="B", code=0, port=2, maps="1"),
     "two world servers have the ServerCode 0"),
    (WORLD.format(name="A", code=0, port=1, maps="other") + WORLD.format(name="a", code=1, port=2, maps="1"),
     "two world servers have the working folder a"),
    (WORLD.format(name="A", code=0, port=1, maps="1, 117"), "[A] Maps = 117 lies outside 0-116"),
    (WORLD.format(name="A", code=0, port=1, maps="9-3"), "the range 9-3 runs backwards"),
    (WORLD.format(name="A", code=0, port=1, maps="town"), "[A] Maps = town is no number"),
    (WORLD.format(name="A", code=0, port=1, maps="other") + "Serverype = 1\n", "[A] unknown key(s) serverype"),
    ("[A]\nServerCode = 0\nServerName = A\nMaps = other\n", "[A] lacks Port"),
    (WORLD.format(name="Kestrin", code=0, port=1, maps="other"), "[Kestrin] is not a name for a world server's"),
    (WORLD.format(name="../up", code=0, port=1, maps="other"), "[../up] is not a name for a world server's"),
    (WORLD.format(name="A", code=0, port=1, maps="other") + "ServerType = 4\n", "ServerType = 4 lies outside 0-3"),
], ids=["empty", "a code twice", "a folder twice", "a map past the last", "a range backwards", "a map by name",
        "a misspelt key", "no port", "a service's folder", "a folder outside the run", "an unknown role"])
def test_a_bad_list_stops_with_its_reason(tmp_path, text, message):
    with pytest.raises(SystemExit) as stop:
        world_list.read(setting(tmp_path, text, "worlds.ini"))
    assert message in str(stop.value)


def test_the_tables_send_each_map_to_the_servers_that_host_it(tmp_path):
    """Two servers host the rest, two name maps: the rest-hosts send a map named once to its host and one named
    twice to either; a server of named maps hosts only those."""
    worlds = world_list.read(setting(tmp_path, WORLD.format(name="A", code=0, port=1, maps="other") +
                                     WORLD.format(name="B", code=4, port=2, maps="other") +
                                     WORLD.format(name="C", code=7, port=3, maps="30, 34") +
                                     WORLD.format(name="D", code=9, port=4, maps="33-34") + "Group = 2\n",
                                     "worlds.ini"))
    servers, mapping = world_list.map_server_rows(worlds, {"A": 11, "B": 12, "C": 13, "D": 14})
    assert servers == ['<Server Code="0" Group="0" Initiation="1" IP="127.0.0.1" Port="11" />',
                       '<Server Code="4" Group="0" Initiation="1" IP="127.0.0.1" Port="12" />',
                       '<Server Code="7" Group="0" Initiation="-1" IP="127.0.0.1" Port="13" />',
                       '<Server Code="9" Group="2" Initiation="-1" IP="127.0.0.1" Port="14" />']
    sends = [f'<Server Code="{code}" MoveAble="0" MapNumber="{m}" DestServerCode="{dest}" />'
             for code in (0, 4) for m, dest in ((30, 7), (33, 9), (34, -1))]
    hosts = [f'<Server Code="{code}" MoveAble="1" MapNumber="{m}" />'
             for code, m in ((7, 30), (7, 34), (9, 33), (9, 34))]
    assert mapping == sends + hosts


def test_the_samples_tables_are_those_the_list_writes(tmp_path):
    for name in ("Data", "Tavish"):
        shutil.copytree(os.path.join(DATA_DIR, name), tmp_path / name)
    world_list.write_tables(str(tmp_path), SAMPLE_WORLDS, port_setting.from_files(str(tmp_path), SAMPLE_WORLDS))
    for name in ("Data/MapServerInfo.xml", "Data/MapServerInfo.ini", "Tavish/ServerList.xml"):
        with open(os.path.join(DATA_DIR, name)) as sample:
            assert (tmp_path / name).read_text() == sample.read(), name


def test_the_lay_out_gives_every_world_server_its_folder_ports_and_rows(tmp_path, monkeypatch):
    """The sample's list laid out with a local folder: each world server's folder from data/Valdor/ with its own
    local files over it, the list's keys and the ports in every file, and the supervisor reads them there."""
    run, local = tmp_path / "run", tmp_path / "local"
    shutil.copytree(DATA_DIR, run)
    (local / "ValdorSiege").mkdir(parents=True)
    (local / "ValdorSiege" / "Valdor.ini").write_text("[ValdorInfo]\nPlayerCount = 7\n")
    ports = local_ports(local, ["Valdor", "ValdorSiege"])
    world_list.lay_out(str(run), DATA_DIR, str(local))

    assert ports_of("Tavish", str(run / "Tavish")) == [("tcp", ports["TavishClient"]), ("udp", ports["TavishStatus"])]
    assert ports_of("Kestrin", str(run / "Kestrin")) == [("tcp", ports["Pellam"]), ("tcp", ports["Kestrin"]),
                                                         ("tcp", ports["ExKestrin"])]
    for folder, code, name, kind in (("Valdor", 0, "Valdor-1", 0), ("ValdorSiege", 1, "Valdor-Siege", 1)):
        assert ports_of("Valdor", str(run / folder)) == [("tcp", ports[folder])]
        ini = supervise.read_ini(str(run / folder / "Valdor.ini"))["valdorinfo"]
        assert (ini["servercode"], ini["servername"], ini["servertype"]) == (str(code), name, str(kind)), folder
        for key, port in (("pellamport", "Pellam"), ("kestrinport", "Kestrin"), ("quorinport", "ExKestrin"),
                          ("tavishport", "TavishStatus")):
            assert ini[key] == str(ports[port]), (folder, key)
        assert (run / folder / "FilePaths.ini").exists() and (run / folder / "Data" / "ValdorInfo.ini").exists()
    assert supervise.read_ini(str(run / "ValdorSiege" / "Valdor.ini"))["valdorinfo"]["playercount"] == "7"
    assert supervise.read_ini(str(run / "Valdor" / "Valdor.ini"))["valdorinfo"]["playercount"] == "50"
    for table in ("Tavish/ServerList.xml", "Data/MapServerInfo.xml", "Data/MapServerInfo.ini"):
        text = (run / table).read_text()
        assert f'Code="0"' in text and f'Port="{ports["Valdor"]}"' in text and f'Port="{ports["ValdorSiege"]}"' in text
    assert supervise.world_folders(str(run)) == ["Valdor", "ValdorSiege"]


@pytest.mark.parametrize("root, before, said, during", [
    (True, "48270-48279\n", "reserved the ports 55901,55960 against outgoing connections", "48270-48279,55901,55960"),
    (True, "55960\n", "reserved the ports 55901 against", "55901,55960"),
    (False, "", "not run as root: the ports 55901,55960 lie in the range of outgoing connections (32768-60999)", ""),
], ids=["as root", "as root, one reserved already", "not as root"])
def test_ports_in_the_outgoing_range_are_reserved_as_root_and_given_back(tmp_path, monkeypatch, root, before,
                                                                         said, during):
    reserved, span = tmp_path / "reserved", tmp_path / "range"
    reserved.write_text(before)
    span.write_text("32768\t60999\n")
    monkeypatch.setattr(supervise.os, "geteuid", lambda: 0 if root else 1000)
    lines = []
    added = supervise.reserve_ports([12000, 55901, 55960, 61000], lines.append, str(reserved), str(span))
    assert len(lines) == 1 and said in lines[0], lines
    assert reserved.read_text().strip() == (during or before.strip())
    supervise.release_ports(added, str(reserved))
    assert reserved.read_text().strip() == before.strip()


def test_a_stop_signal_that_comes_while_a_line_is_printed_is_noted_not_waited_for(tmp_path):
    """The handler runs in the thread it interrupts, which may hold the lock of the output."""
    supervisor = supervise.Supervisor(str(tmp_path), str(tmp_path))
    handled = threading.Event()

    def printing_when_signalled():
        with supervisor.output.lock:
            supervisor.request_stop(signal.SIGTERM, None)
        handled.set()
    threading.Thread(target=printing_when_signalled, daemon=True).start()
    assert handled.wait(10), "the handler waits for the line it interrupted"
    assert supervisor.stop_asked(0) and supervisor.stop_signal == "SIGTERM"
