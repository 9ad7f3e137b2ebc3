"""The shared link key that a world server shows in the registration of each of its links to the storage server:
a 32-byte field after the registration's older fields, the key's text zero-padded."""
from .frames import ROOT, read_ini_value

KEY_FIELD_SIZE = 32
SAMPLE_KESTRIN_INI = ROOT / "data" / "Kestrin" / "Kestrin.ini"
SAMPLE_LINK_KEY = read_ini_value(SAMPLE_KESTRIN_INI, "SETTINGS", "LinkKey") or ""


def key_field(key: str) -> bytes:
    data = key.encode("ascii")
    if len(data) > KEY_FIELD_SIZE:
        raise ValueError(f"a link key holds at most {KEY_FIELD_SIZE} characters")
    return data + bytes(KEY_FIELD_SIZE - len(data))
