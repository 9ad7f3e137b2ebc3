"""local/ports.ini, the one setting of the ports (scripts/ports.py): a base and ports of their own, refused when
a name is unknown or two ports meet, and written into every file run.sh lays out, where the supervisor finds
them again; and the supervisor's reservation of those in the range of outgoing connections."""
import os
import shutil

import pytest

from support import DATA_DIR, free_ports
import ports as port_setting  # noqa: E402  (scripts/, on the path through support)
import supervise  # noqa: E402
from supervise import ports_of  # noqa: E402


def setting(tmp_path, text):
    path = tmp_path / "ports.ini"
    path.write_text(text)
    return str(path)


@pytest.mark.parametrize("text, wanted", [
    ("[Ports]\nBase = 57000\n", dict(TavishClient=57000, TavishStatus=57001, Valdor=57002, Pellam=57003,
                                     Kestrin=57004, ExKestrin=57005)),
    ("[Ports]\nBase = 57000\nvaldor = 57102\n", dict(TavishClient=57000, TavishStatus=57001, Valdor=57102,
                                                   Pellam=57003, Kestrin=57004, ExKestrin=57005)),
    ("[Ports]\nValdor = 56001\n", dict(TavishClient=44405, TavishStatus=55667, Valdor=56001, Pellam=55970,
                                     Kestrin=55960, ExKestrin=55906)),
], ids=["a base", "a base and a port of its own", "one port, the others the sample's"])
def test_the_setting_gives_every_port(tmp_path, text, wanted):
    assert port_setting.read(setting(tmp_path, text)) == wanted


@pytest.mark.parametrize("text, message", [
    ("[Ports]\nValdr = 56001\n", "unknown key(s) valdr"),
    ("[Ports]\nBase = 57000\nValdor = 57000\n", "two ports are the same"),
    ("[Ports]\nBase = 65533\n", "is no port"),
], ids=["a misspelt name", "two ports that meet", "past the last port"])
def test_a_bad_setting_stops_with_its_reason(tmp_path, text, message):
    with pytest.raises(SystemExit) as stop:
        port_setting.read(setting(tmp_path, text))
    assert message in str(stop.value)


def test_no_setting_leaves_the_files_as_they_are(tmp_path):
    assert port_setting.read(str(tmp_path / "missing.ini")) is None


def test_every_file_gets_its_port_and_the_supervisor_reads_them(tmp_path):
    for name in ("Data", "Valdor", "Kestrin", "Tavish"):
        shutil.copytree(os.path.join(DATA_DIR, name), tmp_path / name)
    ports = dict(zip((name for name, _, _ in port_setting.PORTS), free_ports(len(port_setting.PORTS))))
    port_setting.apply(str(tmp_path), ports)
    assert ports_of("Tavish", str(tmp_path / "Tavish")) == [("tcp", ports["TavishClient"]),
                                                            ("udp", ports["TavishStatus"])]
    assert ports_of("Kestrin", str(tmp_path / "Kestrin")) == [("tcp", ports["Pellam"]), ("tcp", ports["Kestrin"]),
                                                              ("tcp", ports["ExKestrin"])]
    assert ports_of("Valdor", str(tmp_path / "Valdor")) == [("tcp", ports["Valdor"])]
    valdor = (tmp_path / "Valdor" / "Valdor.ini").read_text()
    for key, name in (("PellamPort", "Pellam"), ("KestrinPort", "Kestrin"), ("QuorinPort", "ExKestrin"),
                      ("TavishPort", "TavishStatus")):
        assert f"{key} = {ports[name]}\n" in valdor
    for table in ("Tavish/ServerList.xml", "Data/MapServerInfo.xml", "Data/MapServerInfo.ini"):
        assert f'Port="{ports["Valdor"]}"' in (tmp_path / table).read_text(), table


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
