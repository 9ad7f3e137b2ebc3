"""The shared link key that a world server shows in the registration of each of its links to the storage server:
a 32-byte field after the registration's older fields, the key's text zero-padded."""
import configparser

from .frames import ROOT

KEY_FIELD_SIZE = 32
SAMPLE_KESTRIN_INI = ROOT / "data" / "Kestrin" / "Kestrin.ini"


def read_link_key(ini=SAMPLE_KESTRIN_INI) -> str:
    """LinkKey of [SETTINGS] in a Kestrin.ini (the sample's by default)."""
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    parser.read(ini, encoding="cp1252")
    return parser.get("SETTINGS", "LinkKey", fallback="")


SAMPLE_LINK_KEY = read_link_key()


def key_field(key: str) -> bytes:
    data = key.encode("ascii")
    if len(data) > KEY_FIELD_SIZE:
        raise ValueError(f"a link key holds at most {KEY_FIELD_SIZE} characters")
    return data + bytes(KEY_FIELD_SIZE - len(data))
