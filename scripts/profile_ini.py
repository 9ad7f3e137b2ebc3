"""The programs' settings files read the way the programs read them (platform/ini_file.cpp): names without regard
to case, the first section and the first key of a name count, lines starting with ';' are comments, a value in
matching quotes loses them, a number is the value's leading whole number. Keys are written in place, keeping the
rest of the file:

  profile_ini.py set [--private] FILE SECTION KEY=VALUE... [--env KEY=VARIABLE...]

--private leaves the file readable by its owner only (it holds a secret); --env takes a key's value from the
environment variable, so that a secret never stands on a command line (where every local user sees it).
"""
import contextlib
import os
import sys


def read_ini(path):
    """{section: {key: value}} with lower-case names; {} when the file cannot be read."""
    sections, current = {}, None
    try:
        with open(path, encoding="latin-1") as f:
            lines = f.read().splitlines()
    except OSError:
        return sections
    for line in lines:
        text = line.strip()
        if not text or text.startswith(";"):
            continue
        if text.startswith("["):
            name = text[1:].split("]", 1)[0].strip().lower()
            current = None if name in sections else sections.setdefault(name, {})
            continue
        if current is None or "=" not in text:
            continue
        key, value = (part.strip() for part in text.split("=", 1))
        if len(value) >= 2 and value[0] in "\"'" and value[-1] == value[0]:
            value = value[1:-1]
        current.setdefault(key.lower(), value)
    return sections


def ini_text(sections, section, key, default):
    return sections.get(section.lower(), {}).get(key.lower(), default)


def ini_int(sections, section, key, default):
    """The default when the key is missing or empty; 0 for a value that does not start with a number."""
    value = ini_text(sections, section, key, "")
    if not value:
        return default
    text = value.lstrip(" \t")
    sign = -1 if text.startswith("-") else 1
    text = text[1:] if text[:1] in "+-" else text
    digits = len(text) - len(text.lstrip("0123456789"))
    return sign * int(text[:digits]) if digits else 0


def _name(line):
    """The lower-case section name of a section line, else None."""
    text = line.strip()
    return text[1:].split("]", 1)[0].strip().lower() if text.startswith("[") else None


def set_keys(path, section, values, private=False):
    """Writes the keys ({key: value}) into the section of the file: a key that stands in the section's first
    occurrence is replaced there, the others are added at its end (a missing section or file is added), so the
    programs read the values written. Comments and every other line stay, and so do the file's rights; private: the
    file is readable by its owner only (mode 0600) from the moment it is written."""
    try:
        with open(path, encoding="latin-1") as f:
            lines = f.read().splitlines()
            mode = os.fstat(f.fileno()).st_mode & 0o7777
    except FileNotFoundError:
        lines = []
        mode = 0o666 & ~_umask()
    wanted = section.lower()
    left = {key.lower(): (key, str(value)) for key, value in values.items()}
    out, inside, seen = [], False, False

    def add_rest():
        out.extend(f"{key} = {value}" for key, value in left.values())
        left.clear()

    for line in lines:
        name = _name(line)
        if name is not None:
            if inside:
                add_rest()
            inside = name == wanted and not seen
            seen = seen or inside
            out.append(line)
            continue
        text = line.strip()
        if inside and "=" in text and not text.startswith(";"):
            key = text.split("=", 1)[0].strip().lower()
            if key in left:
                out.append("%s = %s" % left.pop(key))
                continue
        out.append(line)
    if inside:
        add_rest()
    if left:
        out += ([""] if out else []) + [f"[{section}]"]
        add_rest()
    tmp = f"{path}.tmp"
    with contextlib.suppress(FileNotFoundError):
        os.unlink(tmp)  # a left-over one keeps its own rights
    # Made for the owner alone and opened up (when it may be) only once written.
    with os.fdopen(os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600), "w", encoding="latin-1") as f:
        f.write("\n".join(out) + "\n")
        os.fchmod(f.fileno(), 0o600 if private else mode)
    os.replace(tmp, path)


def _umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


def main(argv):
    private = argv[1:2] == ["--private"]
    if private:
        argv = argv[:1] + argv[2:]
    words = argv[3:]
    split = words.index("--env") if "--env" in words else len(words)
    pairs, from_env = words[:split], words[split + 1:]
    if len(argv) < 3 or argv[0] != "set" or not all("=" in a for a in pairs + from_env):
        sys.exit(__doc__)
    values = dict(pair.split("=", 1) for pair in pairs)
    for pair in from_env:
        key, variable = pair.split("=", 1)
        values[key] = os.environ.get(variable, "")
    set_keys(argv[1], argv[2], values, private)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
