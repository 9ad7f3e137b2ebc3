"""The run's link key (scripts/link_key.py): made once from the system's random source and kept, readable by its
owner only, and written alike into Kestrin.ini and every Valdor.ini that run.sh lays out, so that each world
server registers; the key itself is never printed."""
import os
import shutil
import stat

from support import DATA_DIR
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
