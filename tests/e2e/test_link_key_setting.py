"""The run's link key (scripts/link_key.py): made once from the system's random source and kept, readable by its
owner only, and written alike into Kestrin.ini and every Valdor.ini that run.sh lays out (each readable by its owner
only, in folders he alone enters), so that each world server registers; the key itself is never printed. Kestrin
and Valdor started by hand on the sample settings, whose key is published, say so in one line; on another key
they do not."""
import os
import shutil
import stat

import pytest

from support import DATA_DIR, VALDOR_PORT_KEYS, copy_data, free_ports, set_ini
import link_key  # noqa: E402  (scripts/, on the path through support)
from profile_ini import ini_text, read_ini  # noqa: E402


def lay_out(run_dir):
    for name in ("Kestrin", "Valdor"):
        shutil.copytree(os.path.join(DATA_DIR, name), run_dir / name)
    shutil.copytree(os.path.join(DATA_DIR, "Valdor"), run_dir / "Valdor2")


def keys_of(run_dir):
    return [ini_text(read_ini(run_dir / "Kestrin" / "Kestrin.ini"), "SETTINGS", "LinkKey", None)] + [
        ini_text(read_ini(run_dir / name / "Valdor.ini"), "ValdorInfo", "LinkKey", None)
        for name in ("Valdor", "Valdor2")]


def test_one_key_is_made_kept_and_written_into_every_settings_file(tmp_path, monkeypatch, capsys):
    key_file = tmp_path / "var" / "link.key"
    monkeypatch.setattr(link_key, "KEY_FILE", str(key_file))
    sample = ini_text(read_ini(os.path.join(DATA_DIR, "Kestrin", "Kestrin.ini")), "SETTINGS", "LinkKey", None)
    assert sample, "the sample carries a key"
    first, again = tmp_path / "run1", tmp_path / "run2"
    lay_out(first)
    assert link_key.main(["apply", str(first)]) == 0
    key = key_file.read_text().strip()
    assert len(key) == 32 and key != sample
    assert stat.S_IMODE(os.stat(key_file).st_mode) == 0o600
    assert keys_of(first) == [key] * 3
    for name in ("Kestrin/Kestrin.ini", "Valdor/Valdor.ini", "Valdor2/Valdor.ini"):
        assert stat.S_IMODE(os.stat(first / name).st_mode) == 0o600, name
    for folder in ("", "Kestrin", "Valdor", "Valdor2"):
        assert stat.S_IMODE(os.stat(first / folder).st_mode) == 0o700, folder
    # The next start lays the samples out again and keeps the key.
    lay_out(again)
    assert link_key.main(["apply", str(again)]) == 0
    assert keys_of(again) == [key] * 3
    assert key not in capsys.readouterr().out
    # Without the file, a new key.
    key_file.unlink()
    assert link_key.main(["apply", str(again)]) == 0
    fresh = key_file.read_text().strip()
    assert fresh != key and keys_of(again) == [fresh] * 3


SAMPLE_KEY_LINES = {
    "Kestrin": "Kestrin.ini: LinkKey is the published key of the sample settings: anyone who has the sources may "
               "register as a world server; set a key of your own (run.sh does)",
    "Valdor": "Valdor.ini: LinkKey is the published key of the sample settings: a storage server that takes it takes "
              "any world server; set a key of your own, the same in Kestrin.ini (run.sh does)",
}


@pytest.mark.parametrize("program", ["Kestrin", "Valdor"])
def test_a_program_on_the_sample_key_says_so_at_its_start(program, tmp_path, programs):
    """Started by hand on copies of data/ (its ports and those it dials free ones, nothing there), once with the
    sample's key and once with another."""
    for key, warned in ((None, True), ("a-key-of-our-own", False)):
        root = tmp_path / ("sample" if warned else "own")
        copy_data(root, "Data")
        work = copy_data(root, program)
        section, keys = ("SETTINGS", ("PellamPort", "KestrinPort", "ExKestrinPort")) if program == "Kestrin" else \
            ("ValdorInfo", VALDOR_PORT_KEYS)
        values = dict(zip(keys, free_ports(len(keys))))
        if key:
            values["LinkKey"] = key
        set_ini(work / f"{program}.ini", {section: values})
        started = programs(program, work)
        # A line of the start step after the settings: the key's line, when there is one, stands before it.
        later = "IP Address" if program == "Kestrin" else "[Language] Load"
        started.expect(later)
        assert started.count(SAMPLE_KEY_LINES[program]) == (1 if warned else 0), started.output()
        started.stop()
