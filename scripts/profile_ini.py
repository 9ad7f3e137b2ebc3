"""The programs' settings files read the way the programs read them (platform/ini_file.cpp): names without regard
to case, the first section and the first key of a name count, lines starting with ';' are comments, a value in
matching quotes loses them, a number is the value's leading whole number."""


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
