#!/usr/bin/env python3
"""Checks that every member of the world's records is both given a value and read.

The records are the structures defined under world/data/ (the object and user records with their field groups,
the figure blocks, the loaded tables, the world state) and world/base/settings/ (the settings the world reads).
For each of their data members the check finds every place where the sources name it and sorts each use:

  set      assignment (=) of a value (also through `(c ? a.m : b.m) =`), compound assignment with a computed
           value, passed to a routine by non-const reference, by address or as an array to a non-const pointer,
           copied or printed into (memcpy, strcpy, snprintf ...), an aggregate's braced list (by position) or a
           designated initialiser, a constructor's initialiser list, a whole record filled by memcpy or handed to a
           routine that fills bytes (`void*`, `uint8_t*`)
  reset    an assignment of the member's initial value (or {}), memset, fill with it, clear() or reset()
  clear    any write inside a routine that puts a slot or a record back to its start (RESET_ROUTINES below), and
           the initial value written by a record's default constructor
  counted  ++, -- or += / -= of a constant
  read     any other use of the value: passed by value or const reference, compared, computed with, a whole record
           copied out by memcpy or handed to a routine that takes bytes (`const void*`, `const uint8_t*`)
  copy     `a.m = b.m` of the same member of the same record type: a whole-block copy written out member by member,
           neither read nor set

It fails on every member that server code reads while nothing but a reset, a clear, a copy, a test or a routine
that nothing calls gives it a value ("unset"), and on every member that server code never reads ("unread"),
unless the member stands in scripts/fields_kept.txt with its kind and a reason; it also fails on a line of that
list whose member no longer is so (the list only shrinks). Counting gives a value, except on the object and user
records (OBJECT_DATA, USER_DATA and their field groups): there a member only counted needs the server to restart
it (a reset outside the slot reset), else it is "unset" too, since it counts for the whole stay of the slot's
occupant. Members that hold no value (locks, threads) and references are left out. Server code is world/,
common/ and platform/; tests/ and tools/ count as tests: their writes give no value and their reads read nothing.
A routine that nothing in the server names, but in its own body or in the bodies of routines nobody names either
(found again until nothing changes), is not called: its writes and reads count for nothing.

The check reads the sources with a small tokenizer of its own (function-like macros of the tree expanded) and works
out the class of the expression left of each `.` and `->` from declarations: parameters, locals (auto from its
initialiser, structured bindings of a range-for), members (also implicit in a routine of the class), globals,
return types of routines (template routines by their explicit argument), casts and make_unique, subscripts,
library holders (vector, array, map, unique_ptr ... by their element). Where it cannot tell, it says so:
  - the record of the expression left of `.`/`->` is not found and more than one record has a member of that
    name: the use counts, with its kind, for each of them (so a guess can hide a gap, never invent one; a member
    whose only reads are such guesses is reported as unread, not as unset);
  - a non-const reference or pointer to the member is kept (`T& r = o.m`, `auto* p = &o.m`, its address in a
    list, a range-for by non-const reference, a routine returning a reference to it, a lambda returning `&p.m`),
    or the member is handed by address or as an array to a routine whose declarations disagree or that the check
    cannot find: the use counts as both read and set;
  - a pointer to the member (`&C::m`) counts as the `.*`/`->*` uses of the routine it is handed to (a template
    argument or a call argument), else as those on C in the same file, else as both.
--unsure lists these uses. The elements of an array count as one member.

    scripts/check_fields.py               check (exit 1 on an unlisted finding, a stale or an unreadable line)
    scripts/check_fields.py --list        print every finding, listed or not, with where it is read and written
    scripts/check_fields.py --member NAME print every use of the members named NAME (or Class::NAME)
    scripts/check_fields.py --unsure      print the uses the check cannot tell
    --root DIR, --record FILE             another tree, another list (the test's fixture tree)
"""
import argparse
import bisect
import os
import re
import sys
import time
from collections import defaultdict
from concurrent.futures import ProcessPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The records checked: every structure defined under these folders.
SCOPE = ("world/data/", "world/base/settings/")
# The sources read: server code first, then the tests (and the operator tools, which count as tests).
SERVER = ("world", "common", "platform")
TESTS = ("tests", "tools")

# Routines that put a slot or a record back to its start: whatever they write is a reset.
RESET_ROUTINES = {
    "gObjResetRecord", "gObjResetClientHandlerFields", "UserDataResetFigures", "gObjClearSkillElements",
    "gObjResetCharacterFigures", "gObjResetUserCharacterFigures", "gObjResetFieldGroups", "gObjResetMonsterBlock",
}

LEX = re.compile(
    r"""([A-Za-z_]\w*)|[ \t\r\f\v]+|(\n)|//[^\n]*|"""
    r"""(/\*.*?\*/|R"([^(\s]*)\(.*?\)\4"|(?:u8|[uUL])?"(?:\\.|[^"\\\n])*"|(?:u8|[uUL])?'(?:\\.|[^'\\\n])*'|"""
    r"""\.?\d(?:[\w.']|(?<=[eEpP])[+-])*|->\*|\.\.\.|->|\+\+|--|<<=|<<|<=>|<=|>=|==|!=|&&|\|\||[-+*/%&|^]=|::|"""
    r"""\.\*|\#\#|\S)""",
    re.S,
)
DIRECTIVE = re.compile(r"^\s*#\s*(\w+)")
DEFINE = re.compile(r"^\s*#\s*define\s+([A-Za-z_]\w*)\(([^)]*)\)(.*)$", re.S)

OPEN = {"(": ")", "[": "]", "{": "}"}
CLOSE = {")": "(", "]": "[", "}": "{"}
ASSIGN = "="
COMPOUND = {"+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>="}
CONTROL = {"if", "for", "while", "switch", "catch", "return", "sizeof", "alignof", "decltype", "noexcept",
           "static_assert", "alignas", "typeid", "co_return", "throw", "delete", "new", "else", "do", "case"}
NO_ACCESS = {"sizeof", "alignof", "decltype", "offsetof", "size", "ssize", "extent", "noexcept", "typeid"}
CASTS = {"static_cast", "reinterpret_cast", "const_cast", "dynamic_cast", "bit_cast"}
QUALIFIERS = {"const", "volatile", "static", "constexpr", "inline", "mutable", "extern", "thread_local",
              "struct", "class", "typename", "union", "register", "constinit", "consteval", "unsigned", "signed"}
BUILTIN = {"int", "char", "bool", "float", "double", "void", "long", "short", "unsigned", "signed", "auto",
           "wchar_t", "char8_t", "char16_t", "char32_t", "size_t", "ssize_t", "ptrdiff_t", "intptr_t", "uintptr_t",
           "int8_t", "int16_t", "int32_t", "int64_t", "uint8_t", "uint16_t", "uint32_t", "uint64_t", "time_t"}
# std containers and handles: the class of an element (or of what they hold) is that of this template argument.
STD_HOLDERS = {"vector": 0, "array": 0, "deque": 0, "list": 0, "set": 0, "unordered_set": 0, "span": 0,
               "unique_ptr": 0, "shared_ptr": 0, "weak_ptr": 0, "optional": 0, "map": 1, "unordered_map": 1,
               "multimap": 1, "atomic": 0, "reference_wrapper": 0, "initializer_list": 0}
# Library routines by argument: "set", "reset", "read", "both", "wrap" (the argument stands for the member),
# "none" (the member's value is not used); the last entry stands for the further arguments.
LIBRARY = {
    "memcpy": ("set", "read"), "memmove": ("set", "read"), "memset": ("reset", "read"),
    "strcpy": ("set", "read"), "strncpy": ("set", "read"), "strcat": ("set", "read"), "strncat": ("set", "read"),
    "snprintf": ("set", "read"), "sprintf": ("set", "read"), "vsnprintf": ("set", "read"),
    "fill": ("fillset", "none", "read"), "fill_n": ("fillset", "read", "read"),
    "copy": ("read", "read", "set"), "copy_n": ("read", "read", "set"), "copy_backward": ("read", "read", "set"),
    "swap": ("both", "both"), "exchange": ("both", "read"), "iter_swap": ("both", "both"),
    "begin": ("wrap",), "end": ("wrap",), "cbegin": ("wrap",), "cend": ("wrap",), "data": ("wrap",),
    "size": ("none",), "ssize": ("none",), "extent": ("none",), "move": ("wrap",), "addressof": ("wrap",),
    "tie": ("set",), "getline": ("read", "set"),
}
# Member functions of library types that only look at the value, and those that change it.
STD_READERS = {"size", "empty", "c_str", "length", "find", "count", "contains", "at", "front", "back", "load",
               "get", "value", "has_value", "compare", "substr", "starts_with", "ends_with", "cbegin", "cend",
               "rbegin", "rend", "begin", "end", "data", "test", "any", "none", "all", "lower_bound",
               "upper_bound", "equal_range", "capacity", "max_size", "Value", "operator"}
STD_WRITERS = {"push_back", "emplace_back", "emplace", "insert", "erase", "resize", "assign", "append", "push",
               "pop", "pop_back", "pop_front", "push_front", "emplace_front", "store", "fetch_add", "fetch_sub",
               "exchange", "swap", "fill", "set", "flip", "try_emplace", "insert_or_assign", "merge", "splice",
               "remove", "remove_if", "sort", "unique", "reserve", "shrink_to_fit", "release", "emplace_hint"}
STD_RESETS = {"clear", "reset"}


def lex(text):
    """Tokens and their lines; preprocessor lines are dropped, function-like macros are returned apart."""
    macros = {}
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        m = DIRECTIVE.match(lines[i])
        if m:
            first, whole = i, lines[i]
            while whole.endswith("\\") and i + 1 < len(lines):
                i += 1
                whole = whole[:-1] + " " + lines[i]
            d = DEFINE.match(whole)
            if d:
                body, _ = tokens_of(d.group(3))
                macros[d.group(1)] = ([p.strip() for p in d.group(2).split(",") if p.strip()], body, first + 1)
            for k in range(first, i + 1):
                lines[k] = ""
        i += 1
    toks, nums = tokens_of("\n".join(lines))
    return toks, nums, macros


def tokens_of(text):
    toks, nums = [], []
    line = 1
    for ident, nl, other, _ in LEX.findall(text):
        if ident:
            toks.append(ident)
            nums.append(line)
        elif nl:
            line += 1
        elif other:
            if other.startswith("/*"):
                line += other.count("\n")
                continue
            toks.append(other)
            nums.append(line)
    return toks, nums


def expand(toks, nums, macros, depth=0):
    """Function-like macros of the tree expanded in place (# and ## as the preprocessor does them)."""
    if not macros or depth > 8 or not any(t in macros for t in toks):
        return toks, nums
    out, lines = [], []
    i, n = 0, len(toks)
    while i < n:
        t = toks[i]
        if t in macros and i + 1 < n and toks[i + 1] == "(":
            params, body, _ = macros[t]
            args, cur, level, j = [], [], 0, i + 2
            while j < n:
                x = toks[j]
                if x in ("(", "[", "{"):
                    level += 1
                elif x in (")", "]", "}"):
                    if level == 0:
                        break
                    level -= 1
                if x == "," and level == 0:
                    args.append(cur)
                    cur = []
                else:
                    cur.append(x)
                j += 1
            args.append(cur)
            bind = {p: (args[k] if k < len(args) else []) for k, p in enumerate(params)}
            if params and params[-1] == "...":
                bind["__VA_ARGS__"] = sum(([","] + a for a in args[len(params) - 1:]), [])[1:]
            res = []
            k = 0
            while k < len(body):
                b = body[k]
                if b == "#" and k + 1 < len(body) and body[k + 1] in bind:
                    res.append('"' + " ".join(bind[body[k + 1]]) + '"')
                    k += 2
                    continue
                if b == "##" and res and k + 1 < len(body):
                    nxt = bind.get(body[k + 1], [body[k + 1]])
                    if nxt:
                        res[-1] = res[-1] + nxt[0]
                        res.extend(nxt[1:])
                    k += 2
                    continue
                res.extend(bind.get(b, [b]))
                k += 1
            sub = {m: v for m, v in macros.items() if m != t}
            res, _ = expand(res, [nums[i]] * len(res), sub, depth + 1)
            out.extend(res)
            lines.extend([nums[i]] * len(res))
            i = j + 1
            continue
        out.append(t)
        lines.append(nums[i])
        i += 1
    return out, lines


def matching(toks):
    match = [-1] * len(toks)
    stack = []
    for i, t in enumerate(toks):
        if t in OPEN:
            stack.append(i)
        elif t in CLOSE:
            while stack and toks[stack[-1]] != CLOSE[t]:
                stack.pop()
            if stack:
                j = stack.pop()
                match[i], match[j] = j, i
    return match


def is_ident(t):
    return t[0].isalpha() or t[0] == "_"


def is_number(t):
    return t[0].isdigit() or (t[0] == "." and len(t) > 1 and t[1].isdigit())


class Member:
    __slots__ = ("cls", "name", "type", "array", "default", "file", "line", "static")

    def __init__(self, cls, name, typ, array, default, file, line, static):
        self.cls, self.name, self.type, self.array = cls, name, typ, array
        self.default, self.file, self.line, self.static = default, file, line, static


class Cls:
    def __init__(self, key, name, file, line):
        self.key, self.name, self.file, self.line = key, name, file, line
        self.bases, self.members, self.order, self.methods = [], {}, [], defaultdict(list)
        self.has_ctor = False
        self.scoped = file.startswith(SCOPE)
        self.aliases = {}


class Func:
    __slots__ = ("name", "cls", "params", "ret", "const", "file", "body", "line", "ptm", "qual", "ctor", "tparams")

    def __init__(self, name, cls, params, ret, const, file, body, line, qual):
        self.name, self.cls, self.params, self.ret, self.const = name, cls, params, ret, const
        self.file, self.body, self.line, self.ptm, self.qual = file, body, line, {}, qual
        self.ctor = False
        self.tparams = []


def split_top(toks, sep=",", angles=True):
    """Splits a token list at the separators outside brackets (and template angles)."""
    parts, cur, level, angle = [], [], 0, 0
    for k, t in enumerate(toks):
        if t in OPEN:
            level += 1
        elif t in CLOSE:
            level -= 1
        elif angles and level == 0 and t == "<" and k > 0 and is_ident(toks[k - 1]):
            angle += 1
        elif angles and level == 0 and t == ">" and angle > 0:
            angle -= 1
        if t == sep and level == 0 and angle == 0:
            parts.append(cur)
            cur = []
        else:
            cur.append(t)
    if cur or parts:
        parts.append(cur)
    return parts


def parse_params(toks):
    """(type tokens, name) of each parameter of a parameter list's tokens."""
    out = []
    for p in split_top(toks):
        if not p or p == ["void"]:
            continue
        if p == ["..."]:
            out.append((["..."], None))
            continue
        eq = index_top(p, "=")
        if eq >= 0:
            p = p[:eq]
        name = None
        if len(p) > 1 and is_ident(p[-1]) and p[-1] not in QUALIFIERS and p[-1] not in BUILTIN:
            name = p[-1]
            p = p[:-1]
        elif len(p) > 1 and p[-1] == "]":
            k = len(p) - 1
            while k > 0 and p[k] != "[":
                k -= 1
            if k > 0 and is_ident(p[k - 1]):
                name = p[k - 1]
                p = p[:k - 1] + ["*"]
        out.append((p, name))
    return out


def index_top(toks, what):
    level = 0
    for k, t in enumerate(toks):
        if t == what and level == 0:
            return k
        if t in OPEN:
            level += 1
        elif t in CLOSE:
            level -= 1
    return -1


def param_mode(typ):
    """How a routine treats an argument passed to a parameter of this type: 'ref' (writes through a non-const
    reference), 'ptr' (a non-const pointer), 'fwd' (a forwarding reference), else 'value'."""
    if not typ or typ == ["..."]:
        return "value"
    level, last = 0, None
    for k, t in enumerate(typ):
        if t == "<":
            level += 1
        elif t == ">":
            level -= 1
        elif level == 0 and t in ("&", "&&", "*"):
            last = k
    if last is None:
        return "value"
    head = typ[:last]
    const = any(t == "const" for t in head[-1:]) or (typ[0] == "const") or (
        "const" in head and typ[last] != "*")
    if typ[last] == "*" and head.count("*") == 0 and head and head[0] == "const":
        const = True
    if typ[last] == "&&":
        return "fwd"
    if const:
        return "value"
    return "ref" if typ[last] == "&" else "ptr"


class Source:
    """One file: its tokens (macros expanded), their lines and the bracket matches."""

    def __init__(self, path, macros_global):
        self.path = path
        self.server = path.split("/", 1)[0] in SERVER
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        toks, nums, own = lex(text)
        visible = dict(macros_global)
        visible.update(own)
        self.T, self.L = expand(toks, nums, visible)
        self.M = matching(self.T)


def collect_macros(paths):
    """The function-like macros of the headers: every file sees them (a source file's own are added to them)."""
    macros = {}
    for path in paths:
        if not path.endswith(".h"):
            continue
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        if "#define" not in text and "# define" not in text:
            continue
        _, _, own = lex(text)
        for name, value in own.items():
            macros.setdefault(name, value)
    return macros


# ---------------------------------------------------------------------------------------------------------------
# Pass 1: classes, members, routines, globals and aliases of one file.

class Outline:
    def __init__(self, path):
        self.path = path
        self.classes = []      # Cls
        self.funcs = []        # Func (bodies: token ranges of this file)
        self.protos = []       # Func without bodies
        self.globals = {}      # name -> type tokens
        self.aliases = {}      # name -> type tokens
        self.class_at = []     # (open, close, key) of each class body


def outline(src):
    out = Outline(src.path)
    walk_scope(src, out, 0, len(src.T), None, [])
    return out


def walk_scope(src, out, start, end, cls, ns):
    """Statements of a namespace or class body between start and end (exclusive)."""
    T, M = src.T, src.M
    stmt = []
    i = start
    while i < end:
        t = T[i]
        if t == ";":
            finish_statement(src, out, stmt, cls, i)
            stmt = []
            i += 1
            continue
        if cls is not None and t in ("public", "private", "protected") and i + 1 < end and T[i + 1] == ":":
            stmt = []
            i += 2
            continue
        if t == "{":
            close = M[i] if M[i] > i else end - 1
            kind = brace_kind(T, stmt, i)
            if kind == "namespace":
                name = stmt[1] if len(stmt) > 1 and is_ident(stmt[1]) else ("(anon:%s)" % src.path
                                                                           if stmt[:1] == ["namespace"] else None)
                walk_scope(src, out, i + 1, close, None, ns + ([name] if name else []))
                stmt = []
                i = close + 1
                continue
            if kind == "class":
                c = open_class(src, out, stmt, i, close, cls, ns)
                walk_scope(src, out, i + 1, close, c, ns)
                # declarators after the body: `struct X {...} name;`
                stmt = [c.key if c is not None else "int", "@cls"]
                i = close + 1
                if c is not None and c.name is None and T[i] == ";":
                    # an anonymous struct or union: its members are the outer's
                    if cls is not None:
                        for name in c.order:
                            mem = c.members[name]
                            mem.cls = cls.key
                            cls.members[name] = mem
                            cls.order.append(name)
                        c.order = []
                    stmt = []
                    i += 1
                continue
            if kind == "enum":
                stmt = []
                i = close + 1
                if i < end and T[i] == ";":
                    i += 1
                continue
            if kind == "function":
                func_definition(src, out, stmt, i, close, cls)
                stmt = []
                i = close + 1
                continue
            # an initialiser
            stmt.extend(T[i:close + 1])
            i = close + 1
            continue
        stmt.append(t)
        i += 1


def brace_kind(T, stmt, i):
    if not stmt:
        return "block"
    s = strip_template(stmt)
    if s[:1] == ["namespace"] or (s[:1] == ["extern"] and len(s) == 2 and s[1].startswith('"')):
        return "namespace"
    if s and s[0] == "enum":
        return "enum"
    if s[:1] == ["typedef"] and len(s) > 1 and s[1] in ("struct", "union", "class"):
        return "class"
    if s and s[0] in ("struct", "class", "union") and index_top(s, "(") < 0:
        return "class"
    if index_top(s, "=") >= 0 and index_top(s, "=") < (index_top(s, "(") if index_top(s, "(") >= 0 else 10 ** 9):
        return "init"
    if index_top(s, "(") >= 0:
        # `) {`, `) const {`, `) : init(list) {`, `) -> T {`
        if T[i - 1] in (")", "const", "override", "final", "noexcept", "mutable") or T[i - 1] == "}" or \
                is_ident(T[i - 1]) or T[i - 1] in (">", "*", "&"):
            return "function"
    return "init"


def angle_close(toks, k, end=None):
    """Position of the `>` that closes the `<` at k (or where the walk stopped: end, or a brace or `;`)."""
    end = len(toks) if end is None else end
    level = 0
    while k < end:
        t = toks[k]
        if t == "<":
            level += 1
        elif t == ">":
            level -= 1
            if level == 0:
                return k
        elif t in (";", "{", "}"):
            return k
        k += 1
    return k


def angle_open(toks, k, lo=0):
    """Position of the `<` that opens the `>` at k (or lo when there is none)."""
    level = 0
    while k > lo:
        t = toks[k]
        if t == ">":
            level += 1
        elif t == "<":
            level -= 1
            if level == 0:
                return k
        k -= 1
    return k


def template_params(s):
    """Names of the template parameters of a statement that starts with `template <...>`."""
    if s[:2] != ["template", "<"]:
        return []
    k = angle_close(s, 1)
    return [p[-1] for p in split_top(s[2:k]) if p and is_ident(p[-1])]


def strip_template(s):
    while s[:1] == ["template"] and len(s) > 1 and s[1] == "<":
        s = s[angle_close(s, 1) + 1:]
    while s and s[0] == "[" and len(s) > 1 and s[1] == "[":
        k = s.index("]") + 2 if "]" in s else len(s)
        s = s[k:]
    return s


def open_class(src, out, stmt, brace, close, outer, ns):
    s = strip_template(stmt)
    if s[:1] == ["typedef"]:
        s = s[1:]
    k = 1
    while k < len(s) and (s[k] in ("alignas",) or s[k] == "["):
        if s[k] == "alignas":
            k += 1
            level = 0
            while k < len(s):
                if s[k] == "(":
                    level += 1
                elif s[k] == ")":
                    level -= 1
                    if level == 0:
                        break
                k += 1
        else:
            while k < len(s) and s[k] != "]":
                k += 1
            k += 2
        k += 1
    name = s[k] if k < len(s) and is_ident(s[k]) and s[k] != "final" else None
    bases = []
    if ":" in s[k:]:
        part = s[s.index(":", k) + 1:]
        for b in split_top(part):
            b = [x for x in b if x not in ("public", "private", "protected", "virtual")]
            if b:
                bases.append(b)
    prefix = (outer.key + "::") if outer is not None else ("::".join(n for n in ns if not n.startswith("(")) +
                                                            "::" if [n for n in ns if not n.startswith("(")] else "")
    if name is None:
        key = "%s<anon@%s:%d>" % (prefix, src.path, src.L[brace])
    else:
        key = prefix + name
    c = Cls(key, name, src.path, src.L[brace])
    c.bases = bases
    out.classes.append(c)
    out.class_at.append((brace, close, key))
    return c


def finish_statement(src, out, stmt, cls, end):
    s = strip_template(stmt)
    if not s:
        return
    if s[0] in ("using", "typedef", "friend", "static_assert", "namespace", "enum", "template", "#"):
        if s[0] == "using" and len(s) > 3 and s[2] == "=":
            (cls.aliases if cls is not None else out.aliases)[s[1]] = s[3:]
        elif s[0] == "typedef" and len(s) > 2 and is_ident(s[-1]):
            (cls.aliases if cls is not None else out.aliases)[s[-1]] = s[1:-1]
        return
    anon_type = None
    if len(s) >= 2 and s[1] == "@cls":
        anon_type = s[0]
        s = [s[0]] + s[2:]
    lp = index_top(s, "(")
    eq = index_top(s, "=")
    br = index_top(s, "{")
    if "operator" in s and anon_type is None:
        eq = -1
    if lp >= 0 and (eq < 0 or lp < eq) and (br < 0 or lp < br) and anon_type is None:
        f = declaration(src, s[:], cls, end, None)
        if f is not None:
            f.tparams = template_params(stmt)
            out.protos.append(f)
            if cls is not None:
                cls.methods[f.name].append(f)
                if f.name == cls.name:
                    cls.has_ctor = True
            return
        if cls is not None:
            return
    static = any(t in ("static", "constexpr") for t in s[:3])
    declarators = split_top(s)
    if not declarators:
        return
    first = declarators[0]
    name, typ, array, default = declarator(first)
    if name is None or all(t in QUALIFIERS for t in typ):
        return
    base_type = [t for t in typ if t not in ("*", "&", "&&")] if typ else typ
    entries = [(name, typ, array, default)]
    for d in declarators[1:]:
        n2, t2, a2, d2 = declarator(base_type + d)
        if n2 is None:
            continue
        entries.append((n2, t2, a2, d2))
    if cls is None:
        if s[0] == "return":
            return
        for n2, t2, a2, _ in entries:
            out.globals[n2] = [t for t in t2 if t != "extern"] + (["[]"] if a2 else [])
        return
    for n2, t2, a2, d2 in entries:
        mem = Member(cls.key, n2, t2, a2, d2, src.path, src.L[end], static)
        if n2 not in cls.members:
            cls.order.append(n2)
        cls.members[n2] = mem


def declarator(toks):
    """(name, type tokens, is array, initialiser tokens) of one declarator `type name [N] = init`."""
    k, level = 0, 0
    stop = len(toks)
    for k, t in enumerate(toks):
        if t in ("<",):
            level += 1
        elif t == ">":
            level -= 1
        if level <= 0 and t in ("=", "{", "[", ":") and k > 0:
            stop = k
            break
    head = toks[:stop]
    rest = toks[stop:]
    if not head or not is_ident(head[-1]) or head[-1] in QUALIFIERS or head[-1] in BUILTIN:
        return None, None, False, None
    name = head[-1]
    typ = head[:-1]
    array = bool(rest) and rest[0] == "["
    default = None
    if "=" in rest:
        default = rest[rest.index("=") + 1:]
    elif rest and rest[0] == "{":
        default = rest[1:-1] if rest[-1] == "}" else rest[1:]
    elif array:
        j = rest.index("]") + 1 if "]" in rest else len(rest)
        while j < len(rest) and rest[j] == "[":
            j = rest.index("]", j) + 1
        tail = rest[j:]
        if tail[:1] == ["="]:
            default = tail[1:]
        elif tail[:1] == ["{"]:
            default = tail[1:-1]
    if rest and rest[0] == ":" and typ:
        default = None
    if not typ:
        return None, None, False, None
    return name, typ, array, default


def declaration(src, s, cls, end, body):
    """A routine declared by the statement tokens s (its parameter list the first top-level parentheses)."""
    lp = index_top(s, "(")
    if lp <= 0:
        return None
    # operator names
    k = lp - 1
    name = s[k]
    if k >= 1 and s[k - 1] == "operator":
        name = "operator" + name
        k -= 1
    elif name in ("(", ")") or not (is_ident(name) or name == ">"):
        if k >= 1 and s[k - 1] == "operator":
            name = "operator" + name
        else:
            return None
    if name == ">":
        return None
    if name in CONTROL or name in ("__attribute__", "alignas", "decltype", "static_assert"):
        return None
    qual = []
    q = k - 1
    if q >= 0 and s[q] == "~":
        name = "~" + name
        q -= 1
    while q >= 1 and s[q] == "::" and is_ident(s[q - 1]):
        qual.insert(0, s[q - 1])
        q -= 2
    ret = [t for t in s[:q + 1] if t not in ("inline", "static", "constexpr", "virtual", "explicit", "extern",
                                             "friend", "[[", "nodiscard", "maybe_unused")]
    close = match_in(s, lp)
    if close < 0:
        return None
    params = parse_params(s[lp + 1:close])
    tail = s[close + 1:]
    const = "const" in tail[:3]
    if "->" in tail:
        ret = tail[tail.index("->") + 1:]
        ret = [t for t in ret if t not in ("{", "override", "final")]
    owner = cls.key if cls is not None else None
    f = Func(name, owner, params, ret, const, src.path, body, src.L[end] if end < len(src.L) else 0, qual)
    return f


def match_in(s, k):
    level = 0
    for j in range(k, len(s)):
        if s[j] in OPEN:
            level += 1
        elif s[j] in CLOSE:
            level -= 1
            if level == 0:
                return j
    return -1


def func_definition(src, out, stmt, brace, close, cls):
    s = strip_template(stmt)
    # a constructor's initialiser list: cut it off at the `:` after the parameter list
    lp = index_top(s, "(")
    if lp < 0:
        return
    pclose = match_in(s, lp)
    if pclose < 0:
        return
    head = s[:pclose + 1] + [t for t in s[pclose + 1:pclose + 4] if t in ("const",)]
    tail = s[pclose + 1:]
    if "->" in tail and ":" not in tail:
        head = s
    f = declaration(src, head, cls, brace, (brace, close))
    if f is None:
        return
    f.tparams = template_params(stmt)
    # template parameters of pointer-to-member type: `template <float M::*F>`
    if stmt[:1] == ["template"]:
        tp_close = angle_close(stmt, 1)
        f.ptm = {}
        for n, p in enumerate(split_top(stmt[2:tp_close])):
            if "::" in p and "*" in p and is_ident(p[-1]):
                f.ptm[("tpl", n)] = p[-1]
    for n, (ptype, pname) in enumerate(f.params):
        if pname and "::" in ptype and "*" in ptype and ptype[-1] == "*" and ptype[-2] == "::":
            f.ptm[("arg", n)] = pname
    if f.qual:
        f.cls = "::".join(f.qual)
    elif cls is not None:
        f.cls = cls.key
        cls.methods[f.name].append(f)
    if f.cls is not None and (f.name == f.cls.split("::")[-1]):
        f.ctor = True
    out.funcs.append(f)


# ---------------------------------------------------------------------------------------------------------------
# The whole tree: classes by key and name, routines by name, globals, aliases.

class Tree:
    def __init__(self, outlines):
        self.classes = {}
        self.by_name = defaultdict(list)
        self.funcs = defaultdict(list)
        self.globals = {}
        self.aliases = {}
        self.file_aliases = {}
        self.file_globals = {}
        self.member_owners = defaultdict(list)
        for o in outlines:
            for c in o.classes:
                if c.key in self.classes:
                    old = self.classes[c.key]
                    if old.members and not c.members:
                        continue
                    if old.members and c.members and old.scoped and not c.scoped:
                        continue
                self.classes[c.key] = c
            self.file_aliases[o.path] = o.aliases
            if o.path.endswith(".h"):
                for name, typ in o.aliases.items():
                    self.aliases.setdefault(name, typ)
            for name, typ in o.globals.items():
                if o.path.endswith(".h") or name not in self.globals:
                    self.globals[name] = typ
            self.file_globals[o.path] = o.globals
        for c in self.classes.values():
            self.by_name[c.name or c.key].append(c)
            for n in c.order:
                self.member_owners[n].append(c)
            for a, t in c.aliases.items():
                self.aliases.setdefault(a, t)
        for o in outlines:
            for f in o.funcs + o.protos:
                self.funcs[f.name].append(f)
                if f.cls and f.cls in self.classes and f.body is not None:
                    c = self.classes[f.cls]
                    if f not in c.methods[f.name]:
                        c.methods[f.name].append(f)
                elif f.cls:
                    c = self.lookup_class(f.cls.split("::"))
                    if c is not None:
                        f.cls = c.key
                        if f not in c.methods[f.name]:
                            c.methods[f.name].append(f)
                        if f.name == c.name:
                            c.has_ctor = True
        for c in self.classes.values():
            if c.name and c.name in c.methods:
                c.has_ctor = True
        self.scoped_names = {n for c in self.classes.values() if c.scoped for n in c.order}
        self._bases = {}
        self._mtype = {}

    def lookup_class(self, qual, near=None):
        """The class a (possibly qualified) name names; None when not found or not told apart."""
        if not qual:
            return None
        name = qual[-1]
        if len(qual) == 1:
            own = self.file_aliases.get(near, {}).get(name) if near else None
            alias = own if own is not None else self.aliases.get(name)
            if alias is not None and alias != [name]:
                c = self.class_of_type(alias, near, depth=1)
                if c is not None:
                    return self.classes.get(c)
        cands = self.by_name.get(name, [])
        if len(qual) > 1:
            suffix = "::".join(qual)
            exact = [c for c in cands if c.key == suffix or c.key.endswith("::" + suffix)]
            if exact:
                cands = exact
            else:
                outer = self.lookup_class(qual[:-1], near)
                if outer is not None and name in outer.aliases:
                    c = self.class_of_type(outer.aliases[name], depth=1)
                    return self.classes.get(c) if c else None
        if len(cands) == 1:
            return cands[0]
        if not cands:
            return None
        withmembers = [c for c in cands if c.members or c.methods]
        if len(withmembers) == 1:
            return withmembers[0]
        if near is not None:
            same = [c for c in cands if c.file == near or c.file.rsplit(".", 1)[0] == near.rsplit(".", 1)[0]]
            if len(same) == 1:
                return same[0]
        return None

    def class_of_type(self, typ, near=None, depth=0):
        """The key of the class a declared type is, points to, or holds elements of."""
        if not typ or depth > 6:
            return None
        toks = [t for t in typ if t not in QUALIFIERS and t not in ("*", "&", "&&", "@cls")]
        if not toks:
            return None
        if toks[0] in self.classes and len(toks) == 1:
            return toks[0]
        qual, k = [], 0
        if toks[0] == "::":
            k = 1
        while k < len(toks) and is_ident(toks[k]):
            qual.append(toks[k])
            if k + 1 < len(toks) and toks[k + 1] == "::":
                k += 2
                continue
            k += 1
            break
        if not qual:
            return None
        args = None
        if k < len(toks) and toks[k] == "<":
            j = angle_close(toks, k)
            args = split_top(toks[k + 1:j])
        if qual[0] == "std" and len(qual) >= 2:
            pos = STD_HOLDERS.get(qual[-1])
            if pos is not None and args and len(args) > pos:
                return self.class_of_type(args[pos], near, depth + 1)
            if qual[-1] in ("pair", "tuple", "variant", "any"):
                return None
            return FOREIGN
        if qual[0] in FOREIGN_NAMESPACES:
            return FOREIGN
        if len(qual) == 1 and qual[0] in BUILTIN:
            return None
        if len(qual) == 1 and depth < 6:
            own = self.file_aliases.get(near, {}).get(qual[0]) if near else None
            alias = own if own is not None else self.aliases.get(qual[0])
            if alias is not None and alias != qual:
                return self.class_of_type(alias, near, depth + 1)
        c = self.lookup_class(qual, near)
        return c.key if c is not None else None

    def bases(self, key):
        """The class and its bases, nearest first."""
        if key == FOREIGN:
            return []
        if key in self._bases:
            return self._bases[key]
        out, seen = [], set()
        work = [key]
        while work:
            k = work.pop(0)
            if k in seen or k not in self.classes:
                continue
            seen.add(k)
            out.append(k)
            c = self.classes[k]
            for b in c.bases:
                bk = self.class_of_type(b, c.file)
                if bk:
                    work.append(bk)
        self._bases[key] = out
        return out

    def member(self, key, name):
        for k in self.bases(key):
            m = self.classes[k].members.get(name)
            if m is not None and not m.static:
                return m
        return None

    def methods(self, key, name):
        out = []
        for k in self.bases(key):
            out.extend(self.classes[k].methods.get(name, []))
        return out

    def member_class(self, m):
        if m not in self._mtype:
            self._mtype[m] = self.class_of_type(m.type, m.file)
        return self._mtype[m]

    def is_pointer(self, m):
        """A pointer or an owning handle: what it points to is not the member's value."""
        t = [x for x in (m.type or []) if x not in QUALIFIERS]
        level = 0
        for x in t:
            if x == "<":
                level += 1
            elif x == ">":
                level -= 1
            elif x == "*" and level == 0:
                return True
        return len(t) >= 3 and t[0] == "std" and t[2] in ("unique_ptr", "shared_ptr", "weak_ptr")

    def is_std(self, m):
        """A member of a library type (a container, a string, an atomic ...): its routines are the library's."""
        t = [x for x in (m.type or []) if x not in QUALIFIERS]
        return len(t) >= 3 and t[0] == "std" and t[1] == "::"

    def aggregate_members(self, key):
        """Data members of an aggregate in initialisation order (bases first), or None for a class with
        constructors."""
        c = self.classes.get(key)
        if c is None or c.has_ctor:
            return None
        out = []
        for b in c.bases:
            bk = self.class_of_type(b, c.file)
            sub = self.aggregate_members(bk) if bk else None
            if sub is None:
                return None
            out.extend(sub)
        out.extend(c.members[n] for n in c.order if not c.members[n].static)
        return out


# ---------------------------------------------------------------------------------------------------------------
# Pass 2: the uses of the records' members in one file.

# Marks the note of a use whose record the check could not tell among those with a member of that name.
GUESS = "? "
# The class of a library type: its members are none of the records'.
FOREIGN = "<library>"
FOREIGN_NAMESPACES = {"pugi", "boost", "asio", "fmt"}


class Use:
    __slots__ = ("key", "kind", "file", "line", "func", "note")

    def __init__(self, key, kind, file, line, func, note=""):
        self.key, self.kind, self.file, self.line, self.func, self.note = key, kind, file, line, func, note


class Scanner:
    def __init__(self, tree, src, outline_):
        self.tree, self.src = tree, src
        self.T, self.L, self.M = src.T, src.L, src.M
        self.uses = []
        self.ptm_file = defaultdict(set)  # class key -> kinds of `.*` uses in this file
        self.ptm_pending = []              # (member, position, callee info)
        # routine bodies of this file, sorted, and the class bodies
        self.funcs = sorted((f for f in outline_.funcs if f.body), key=lambda f: f.body[0])
        self.class_at = sorted(outline_.class_at)
        self.decls = defaultdict(list)  # name -> [(pos, scope end, type tokens or ('auto', init range, kind))]
        self._auto_busy = set()
        # the routine each token lies in (the innermost: later starts overwrite)
        self.fat = [None] * len(self.T)
        for f in self.funcs:
            a, b = f.body
            self.fat[a:b + 1] = [f] * (b + 1 - a)
        self.scan_declarations()
        self.decl_pos = {name: [d[0] for d in lst] for name, lst in self.decls.items()}
        # braces that open a body, not a list
        self.not_init = {f.body[0] for f in self.funcs} | {o for o, _, _ in self.class_at}

    # -- where am I --------------------------------------------------------------------------------------------
    def func_at(self, i):
        return self.fat[i] if 0 <= i < len(self.fat) else None

    def class_body_at(self, i):
        best = None
        for o, c, key in self.class_at:
            if o > i:
                break
            if o < i < c:
                best = key
        return best

    # -- declarations ------------------------------------------------------------------------------------------
    def scan_declarations(self):
        T, M = self.T, self.M
        n = len(T)
        known = self.tree.classes
        starts = {";", "{", "}", "(", ",", ":", ")", ">"}
        # the block each position lies in: the innermost open brace
        encl = [-1] * n
        stack = []
        for i, t in enumerate(T):
            encl[i] = stack[-1] if stack else -1
            if t == "{":
                stack.append(i)
            elif t == "}" and stack:
                stack.pop()
        self.encl = encl
        i = 0
        while i < n:
            t = T[i]
            if not is_ident(t) or (i > 0 and T[i - 1] not in starts and T[i - 1] not in QUALIFIERS):
                i += 1
                continue
            if t in CONTROL or t in ("public", "private", "protected", "goto", "using", "namespace", "template",
                                     "typedef", "operator", "this", "co_await", "co_yield", "default"):
                i += 1
                continue
            # a type: qualifiers, a qualified name with template arguments, then * & const
            j = i
            while j < n and T[j] in QUALIFIERS:
                j += 1
            if j >= n or not is_ident(T[j]):
                i += 1
                continue
            tstart = j
            if T[j] == "::":
                j += 1
            while j + 2 < n and is_ident(T[j]) and T[j + 1] == "::" and is_ident(T[j + 2]):
                j += 2
            if not is_ident(T[j]):
                i += 1
                continue
            tname = T[j]
            j += 1
            if j < n and T[j] == "<":
                k = angle_close(T, j, min(n, j + 80))
                if k >= n or T[k] != ">":
                    i += 1
                    continue
                j = k + 1
            while j < n and T[j] in ("*", "&", "&&", "const", "volatile"):
                j += 1
            if tname == "auto" and j < n and T[j] == "[" and M[j] > j:
                # a structured binding: the last name is the value of the element
                close = M[j]
                names = [t for t in T[j + 1:close] if is_ident(t)]
                if names and close + 1 < n and T[close + 1] in (":", "="):
                    stop = self.expr_end(close + 2)
                    self.decls[names[-1]].append((close - 1, self.scope_end(close - 1),
                                                  ("auto", (close + 2, stop), T[close + 1], T[i:j])))
                i = close + 1
                continue
            if j >= n or not is_ident(T[j]) or T[j] in QUALIFIERS or T[j] in CONTROL:
                i += 1
                continue
            name = T[j]
            after = T[j + 1] if j + 1 < n else ";"
            if after not in ("=", ";", ",", ")", "{", "[", ":", "("):
                i += 1
                continue
            if not (tname in BUILTIN or tname in known or tname in self.tree.by_name or tname in self.tree.aliases
                    or (tstart + 1 < j and T[tstart + 1] == "::") or T[tstart] == "::" or tname == "auto"):
                i += 1
                continue
            if after == "(" and tname != "auto":
                # `T name(` is a routine unless T is a class and the parentheses hold values; take it as a
                # variable only inside a routine body
                if self.func_at(j) is None:
                    i += 1
                    continue
            typ = T[i:j] + (["[]"] if after == "[" else [])
            scope_end = self.scope_end(j)
            if tname == "auto":
                if after == "=":
                    init = (j + 2, self.expr_end(j + 2))
                    entry = ("auto", init, "=", typ)
                elif after == ":":
                    init = (j + 2, self.expr_end(j + 2))
                    entry = ("auto", init, ":", typ)
                elif after in ("{", "("):
                    entry = ("auto", (j + 2, M[j + 1] if M[j + 1] > 0 else j + 2), "=", typ)
                else:
                    entry = typ
            else:
                entry = typ
            self.decls[name].append((j, scope_end, entry))
            i = j + 1

    def scope_end(self, j):
        """The last position where a declaration at j is seen."""
        T, M = self.T, self.M
        # inside parentheses (parameters, for and if heads): the statement or block after them
        k = self.enclosing(j - 1, ("(", "{", ";"))[0]
        if k >= 0 and T[k] == "(" and M[k] >= 0:
            close = M[k]
            m = close + 1
            while m < len(T) and T[m] not in ("{", ";") and m < close + 40:
                if T[m] in ("(", "[") and M[m] > 0:
                    m = M[m]
                m += 1
            if m < len(T) and T[m] == "{" and M[m] > 0:
                return M[m]
            return m
        e = self.encl[j]
        if e >= 0 and M[e] > 0:
            return M[e]
        return len(T)

    def expr_end(self, k):
        T, M = self.T, self.M
        n = len(T)
        while k < n:
            t = T[k]
            if t in OPEN:
                if M[k] < 0:
                    return k
                k = M[k] + 1
                continue
            if t in (";", ",", "}", ")", "]"):
                return k
            k += 1
        return n

    def local_type(self, name, i):
        lst = self.decls.get(name)
        if not lst:
            return None
        k = bisect.bisect_right(self.decl_pos[name], i) - 1
        while k >= 0:
            pos, end, entry = lst[k]
            if i <= end:
                return (pos, entry)
            k -= 1
        return None

    # -- classes of expressions --------------------------------------------------------------------------------
    def type_class(self, entry):
        """Class key of a declaration entry."""
        if isinstance(entry, tuple):
            _, (a, b), _, _ = entry
            key = id(entry)
            if key in self._auto_busy:
                return None
            self._auto_busy.add(key)
            try:
                if b <= a:
                    return None
                c = self.expr_class(b - 1, a)
                return c
            finally:
                self._auto_busy.discard(key)
        return self.tree.class_of_type(entry, self.src.path)

    def expr_class(self, i, lo=0):
        """Class key of the postfix expression ending at token i (not before lo), or None."""
        T, M = self.T, self.M
        if i < lo or i < 0:
            return None
        t = T[i]
        if t == "]":
            j = M[i]
            if j <= lo or j < 0:
                return None
            if T[j - 1] == "[":
                return None
            return self.expr_class(j - 1, lo)
        if t == ")":
            j = M[i]
            if j < 0 or j < lo:
                return None
            p = T[j - 1] if j > 0 else ""
            if p == ">":
                # a cast or a template call
                k = angle_open(T, j - 1, lo)
                nm = T[k - 1] if k > 0 else ""
                if nm in CASTS or nm in ("make_unique", "make_shared"):
                    return self.tree.class_of_type(T[k + 1:j - 1], self.src.path)
                fs = self.callees(k - 1, lo) if is_ident(nm) else None
                if fs:
                    targs = split_top(T[k + 1:j - 1])
                    keys = set()
                    for f in fs:
                        ret = [t for t in f.ret if t not in QUALIFIERS and t not in ("*", "&", "&&")]
                        if len(ret) == 1 and ret[0] in f.tparams and f.tparams.index(ret[0]) < len(targs):
                            keys.add(self.tree.class_of_type(targs[f.tparams.index(ret[0])], self.src.path))
                        else:
                            keys.add(self.tree.class_of_type(f.ret, f.file))
                    if len(keys) == 1:
                        return keys.pop()
                return self.call_class(k - 1, lo)
            if is_ident(p) and p not in CONTROL:
                return self.call_class(j - 1, lo)
            # parentheses around an expression, maybe a dereference
            a, b = j + 1, i - 1
            while a <= b and T[a] in ("*", "&"):
                a += 1
            if a > b:
                return None
            return self.expr_class(b, a)
        if t == "}":
            j = M[i]
            if j > 0 and is_ident(T[j - 1]):
                c = self.tree.lookup_class([T[j - 1]], self.src.path)
                return c.key if c else None
            return None
        if not is_ident(t):
            return None
        prev = T[i - 1] if i - 1 >= lo else ""
        if prev in (".", "->"):
            base = self.expr_class(i - 2, lo)
            if base is None:
                return None
            m = self.tree.member(base, t)
            if m is None:
                if t in ("first", "second"):
                    return base
                return None
            return self.tree.member_class(m)
        if prev == "::":
            qual = [t]
            k = i - 1
            while k - 1 >= lo and T[k] == "::" and is_ident(T[k - 1]):
                qual.insert(0, T[k - 1])
                k -= 2
            c = self.tree.lookup_class(qual[:-1], self.src.path)
            if c is not None:
                m = self.tree.member(c.key, t)
                if m is not None:
                    return self.tree.member_class(m)
                mm = c.members.get(t)
                if mm is not None:
                    return self.tree.member_class(mm)
            g = self.global_type(t)
            if g is not None:
                return self.tree.class_of_type(g, self.src.path)
            c2 = self.tree.lookup_class(qual, self.src.path)
            return c2.key if c2 else None
        if t == "this":
            f = self.func_at(i)
            return f.cls if f else self.class_body_at(i)
        d = self.local_type(t, i)
        if d is not None:
            return self.type_class(d[1])
        own = self.own_class(i)
        if own:
            m = self.tree.member(own, t)
            if m is not None:
                return self.tree.member_class(m)
        g = self.global_type(t)
        if g is not None:
            return self.tree.class_of_type(g, self.src.path)
        return None

    def member_before(self, k, lo=0):
        """The member named at k of the record whose expression ends at k - 2 (`x.name`, `x->name`), or None."""
        base = self.expr_class(k - 2, lo)
        return self.tree.member(base, self.T[k]) if base else None

    def global_type(self, name):
        own = self.tree.file_globals.get(self.src.path, {}).get(name)
        return own if own is not None else self.tree.globals.get(name)

    def own_class(self, i):
        f = self.func_at(i)
        if f is not None and f.cls:
            return f.cls
        return self.class_body_at(i)

    def callees(self, name_pos, lo=0):
        """Routines a call whose name stands at name_pos may reach."""
        T = self.T
        name = T[name_pos]
        if name == ">":
            return []
        prev = T[name_pos - 1] if name_pos > 0 else ""
        if prev in (".", "->"):
            base = self.expr_class(name_pos - 2, lo)
            if base is None:
                return None
            return self.tree.methods(base, name)
        if prev == "::":
            qual = []
            k = name_pos - 1
            while k >= 1 and T[k] == "::" and is_ident(T[k - 1]):
                qual.insert(0, T[k - 1])
                k -= 2
            c = self.tree.lookup_class(qual, self.src.path)
            if c is not None:
                ms = self.tree.methods(c.key, name)
                if ms:
                    return ms
            return [f for f in self.tree.funcs.get(name, []) if f.cls is None or c is None or f.cls == c.key]
        own = self.own_class(name_pos)
        out = []
        if own:
            out = self.tree.methods(own, name)
        if not out:
            out = [f for f in self.tree.funcs.get(name, []) if f.cls is None]
            if not out:
                out = self.tree.funcs.get(name, [])
        return out

    def call_class(self, name_pos, lo):
        T = self.T
        name = T[name_pos]
        c = self.tree.lookup_class([name], self.src.path) if T[name_pos - 1] not in (".", "->") else None
        if c is not None and c.name == name:
            return c.key
        fs = self.callees(name_pos, lo)
        if not fs:
            if T[name_pos - 1] in (".", "->"):
                m = self.member_before(name_pos, lo)
                if m is not None:
                    return self.tree.member_class(m)
            return None
        keys = {self.tree.class_of_type(f.ret, f.file) for f in fs}
        if len(keys) == 1:
            return keys.pop()
        return None

    # -- uses --------------------------------------------------------------------------------------------------
    def init_lists(self):
        """`C::C(...) : m(value), n{value} {`: the members a constructor's initialiser list writes."""
        T, M = self.T, self.M
        for f in self.funcs:
            if not f.cls:
                continue
            k = f.body[0] - 1
            while k > 0 and T[k] in (")", "}") and M[k] > 0:
                j = M[k]
                name_pos = j - 1
                if name_pos < 1 or not is_ident(T[name_pos]) or T[name_pos - 1] not in (",", ":"):
                    break
                m = self.tree.member(f.cls, T[name_pos])
                if m is not None and self.tree.classes[m.cls].scoped:
                    kind = self.value_kind(m, T[j + 1:k])
                    self.add(m, kind, name_pos, f)
                if T[name_pos - 1] == ":":
                    break
                k = name_pos - 2

    def block_object(self, toks_start, toks_end):
        """Class key of the record an argument of memcpy points to (`&r`, `p`, `p.get()`, a cast of them)."""
        T, M = self.T, self.M
        a, b = toks_start, toks_end  # inclusive range
        while a <= b:
            if T[a] == "&":
                a += 1
            elif T[a] in CASTS and a + 1 <= b and T[a + 1] == "<":
                # reinterpret_cast<...>( X )
                j = angle_close(T, a + 1, b + 1)
                if j + 1 <= b and T[j + 1] == "(" and M[j + 1] == b:
                    a, b = j + 2, b - 1
                else:
                    return None
            elif T[a] == "(" and M[a] == b:
                a, b = a + 1, b - 1
            else:
                break
        if b - a >= 3 and T[b] == ")" and T[b - 1] == "(" and T[b - 2] in ("get", "data") and T[b - 3] in (".", "->"):
            b -= 4
        if a > b or self.expr_start(b) != a:
            return None
        if is_ident(T[b]) and T[b - 1] in (".", "->"):
            m = self.member_before(b)
            if m is None or (m.array and self.tree.member_class(m) is None):
                return None
        return self.expr_class(b)

    def block_copies(self):
        """memcpy and memmove of whole records: into a record from elsewhere sets all its members, out of it
        to elsewhere reads them all."""
        T, M = self.T, self.M
        for k, t in enumerate(T):
            if t not in ("memcpy", "memmove") or k + 1 >= len(T) or T[k + 1] != "(" or M[k + 1] < 0:
                continue
            parts, start = [], k + 2
            j = k + 2
            while j < M[k + 1]:
                if T[j] in OPEN:
                    j = M[j] + 1 if M[j] > 0 else j + 1
                    continue
                if T[j] == ",":
                    parts.append((start, j - 1))
                    start = j + 1
                j += 1
            parts.append((start, M[k + 1] - 1))
            if len(parts) < 2:
                continue
            dst = self.block_object(*parts[0])
            src = self.block_object(*parts[1])
            if dst is not None and dst == src:
                continue
            f = self.func_at(k)
            for key, kind in ((dst, "set"), (src, "read")):
                if key is None or key == FOREIGN or not self.tree.classes[key].scoped:
                    continue
                for m in self.block_members(key):
                    self.add(m, kind, k, f, "the whole record, by %s" % t)

    def block_arguments(self):
        """A record handed by address to a routine that takes bytes (`const void*`, `const uint8_t*` ...) is
        read whole; to one that fills bytes (`void*`, `uint8_t*`), set whole. So is a record cast to bytes."""
        T, M = self.T, self.M
        n = len(T)
        for k, t in enumerate(T):
            if t == "&" and k + 1 < n and (T[k - 1] in ("(", ",")):
                end = self.expr_end(k + 1)
                if end >= n or T[end] not in (",", ")") or end - 1 < k + 1:
                    continue
                key = self.block_object(k, end - 1)
                if key is None or key == FOREIGN or not self.tree.classes[key].scoped:
                    continue
                # the call and the argument's place
                j, idx = self.enclosing(k - 1, ("(", "{", ";"))
                if j <= 0 or T[j] != "(" or not is_ident(T[j - 1]):
                    continue
                if T[j - 1] in ("memcpy", "memmove", "memset", "memcmp"):
                    continue
                fs = self.callees(j - 1) or []
                kinds = {byte_param(f.params[idx][0]) for f in fs if idx < len(f.params)}
                if len(kinds) == 1 and None not in kinds:
                    kind = kinds.pop()
                    f = self.func_at(k)
                    for m in self.block_members(key):
                        self.add(m, kind, k, f, "the whole record, as bytes to %s" % T[j - 1])
            elif t == "reinterpret_cast" and k + 1 < n and T[k + 1] == "<":
                j = k + 1
                while j < n and T[j] != ">":
                    j += 1
                if j + 1 >= n or T[j + 1] != "(" or M[j + 1] < 0:
                    continue
                kind = byte_param(T[k + 2:j])
                if kind != "read":
                    continue
                key = self.block_object(j + 2, M[j + 1] - 1)
                if key is None or key == FOREIGN or not self.tree.classes[key].scoped:
                    continue
                f = self.func_at(k)
                for m in self.block_members(key):
                    self.add(m, kind, k, f, "the whole record, as bytes")

    def block_members(self, key, depth=0):
        out = []
        for k in self.tree.bases(key):
            c = self.tree.classes[k]
            for n in c.order:
                m = c.members[n]
                if m.static:
                    continue
                out.append(m)
                sub = self.tree.member_class(m)
                if sub in self.tree.classes and depth < 4 and not self.tree.is_pointer(m) and \
                        self.tree.classes[sub].scoped:
                    out.extend(self.block_members(sub, depth + 1))
        return out

    def scan(self):
        T = self.T
        self.init_lists()
        self.block_copies()
        self.block_arguments()
        for k, t in enumerate(T):
            if t == "{":
                self.aggregate(k)
        names = self.tree.scoped_names
        n = len(T)
        for i in range(n):
            t = T[i]
            if t not in names:
                continue
            prev = T[i - 1] if i > 0 else ""
            if prev in (".", "->"):
                before = T[i - 2] if i > 1 else ""
                if prev == "." and before in ("{", ","):
                    self.designated(i)
                    continue
                base = self.expr_class(i - 2)
                self.record(i, base, start=self.expr_start(i - 2))
            elif prev == "::":
                if i > 2 and T[i - 3] == "&" or (i > 2 and T[i - 2] in self.tree.by_name and T[i - 3] == "&"):
                    self.pointer_to_member(i)
                continue
            elif prev == "~":
                continue
            else:
                nxt = T[i + 1] if i + 1 < n else ""
                if nxt in ("::",):
                    continue
                self.implicit(i)

    def expr_start(self, i):
        """First token of the postfix expression ending at i."""
        T, M = self.T, self.M
        while i > 0:
            t = T[i]
            if t in (")", "]", "}") and M[i] >= 0:
                j = M[i]
                if t == ")" and j > 0 and (is_ident(T[j - 1]) and T[j - 1] not in CONTROL or T[j - 1] == ">"):
                    i = j - 1
                    if T[i] == ">":
                        i = angle_open(T, i) - 1
                    continue
                if t == "]":
                    i = j - 1
                    continue
                return j
            if is_ident(t):
                if i > 0 and T[i - 1] in (".", "->"):
                    i -= 2
                    continue
                if i > 1 and T[i - 1] == "::" and is_ident(T[i - 2]):
                    i -= 2
                    continue
                return i
            return i + 1
        return i

    def implicit(self, i):
        T = self.T
        f = self.func_at(i)
        own = f.cls if f is not None else None
        if not own:
            return
        name = T[i]
        if self.local_type(name, i) is not None:
            return
        if i + 1 < len(T) and T[i + 1] == "(" and self.tree.methods(own, name):
            return
        m = self.tree.member(own, name)
        if m is None:
            return
        self.account(m, i, i, f)

    def record(self, i, base, start):
        T = self.T
        name = T[i]
        f = self.func_at(i)
        if base == FOREIGN:
            return
        if base is not None:
            m = self.tree.member(base, name)
            if m is not None:
                if self.tree.classes[m.cls].scoped:
                    self.account(m, i, start, f)
                return
            if self.tree.methods(base, name):
                return
        owners = [c for c in self.tree.member_owners.get(name, []) if not c.members[name].static]
        if base is not None:
            known = [c for c in owners if c.key in self.tree.bases(base)]
            if known:
                owners = known
        scoped = [c for c in owners if c.scoped]
        if not scoped:
            return
        if len(owners) == 1:
            self.account(owners[0].members[name], i, start, f)
            return
        for c in scoped:
            self.account(c.members[name], i, start, f, unsure="the class left of %s is not known" % T[i - 1])

    def designated(self, i):
        """`.name = value` in a braced initialiser."""
        T, M = self.T, self.M
        # the brace that holds it
        k = self.enclosing(i - 2, ("{",))[0]
        key = self.braced_target(k)[0] if k >= 0 else None
        f = self.func_at(i)
        name = T[i]
        value = T[i + 2:self.expr_end(i + 2)] if i + 1 < len(T) and T[i + 1] == "=" else \
            (T[i + 2:M[i + 1]] if i + 1 < len(T) and T[i + 1] == "{" and M[i + 1] > 0 else ["?"])
        if key is not None:
            m = self.tree.member(key, name)
            if m is not None:
                if self.tree.classes[m.cls].scoped:
                    self.add(m, self.value_kind(m, value), i, f)
                return
        owners = [c for c in self.tree.member_owners.get(name, []) if c.scoped]
        for c in owners:
            m = c.members[name]
            self.add(m, self.value_kind(m, value), i, f,
                     "" if len(self.tree.member_owners[name]) == 1 else GUESS + "the initialised class is not known")

    def braced_target(self, k, depth=0):
        """(class key, whether the braces list elements of it) of the braced initialiser opening at k."""
        T, M = self.T, self.M
        none = (None, False)
        if k <= 0 or depth > 12:
            return none
        p = T[k - 1]
        path = self.src.path

        def of_type(typ):
            if typ is None:
                return none
            if isinstance(typ, tuple):
                return (self.type_class(typ), False)
            return (self.tree.class_of_type(typ, path), listy(typ))

        def of_name(name, at):
            d = self.local_type(name, at)
            if d is not None:
                return of_type(d[1])
            g = self.global_type(name)
            if g is not None:
                return of_type(g)
            own = self.own_class(at)
            m = self.tree.member(own, name) if own else None
            if m is not None:
                return (self.tree.member_class(m), m.array or listy(m.type))
            return none

        if is_ident(p) and p not in CONTROL:
            if T[k - 2] in (".", "->"):
                c = self.expr_class(k - 1)
                m = self.member_before(k - 1)
                return (c, bool(m is not None and (m.array or listy(m.type))))
            c = self.tree.lookup_class([p], path)
            if c is not None and c.name == p:
                return (c.key, False)
            return of_name(p, k + 1)
        if p == "return":
            f = self.func_at(k)
            return of_type(f.ret) if f is not None else none
        if p == ">":
            return of_type(self.template_type_before(k))
        if p in ("=", "]"):
            q = k - 1 if p == "]" else k - 2
            if q > 0 and T[q] == "]" and M[q] > 0 and is_ident(T[M[q] - 1]):
                d = self.local_type(T[M[q] - 1], k + 1)
                if d is not None and d[0] == M[q] - 1 or p == "]":
                    # a declaration `T name[N] = {`
                    c, _ = of_name(T[M[q] - 1], k + 1)
                    return (c, True)
            if p == "]":
                return none
            if q >= 0 and is_ident(T[q]):
                if q > 0 and T[q - 1] in (".", "->"):
                    m = self.member_before(q)
                    if m is not None:
                        return (self.tree.member_class(m), m.array or listy(m.type))
                    return none
                return of_name(T[q], k + 1)
            # an assignment to an element or through a pointer: `a[i] = {`, `*f(p) = {`
            return (self.expr_class(q), False)
        if p in ("{", ",", "("):
            # the bracket that holds it
            j, idx = self.enclosing(k - 1, ("{", "(", ";"))
            if j < 0 or T[j] == ";":
                return none
            if T[j] == "{":
                if j in self.not_init:
                    return none
                oc, olist = self.braced_target(j, depth + 1)
                if oc is None:
                    return none
                if olist:
                    return (oc, False)
                mem = self.tree.aggregate_members(oc)
                if mem is not None and idx < len(mem):
                    m = mem[idx]
                    return (self.tree.member_class(m), m.array or listy(m.type))
                return none
            # an argument of a call
            name_pos = j - 1
            if name_pos < 0 or not is_ident(T[name_pos]) or T[name_pos] in CONTROL:
                return none
            if T[name_pos] in STD_WRITERS and T[name_pos - 1] in (".", "->"):
                return (self.expr_class(name_pos - 2), False)
            fs = self.callees(name_pos) or []
            found = {of_type(f.params[idx][0]) for f in fs if idx < len(f.params) and f.params[idx][0] != ["..."]}
            if len(found) == 1:
                return found.pop()
            c = self.tree.lookup_class([T[name_pos]], path)
            if c is not None and c.name == T[name_pos]:
                mem = self.tree.aggregate_members(c.key)
                if mem is not None and idx < len(mem):
                    m = mem[idx]
                    return (self.tree.member_class(m), m.array or listy(m.type))
            return none
        return none

    def aggregate(self, k):
        """A braced list opening at k that initialises an aggregate: its items set the members in order."""
        T, M = self.T, self.M
        if k in self.not_init or M[k] < 0:
            return
        p = T[k - 1] if k > 0 else ";"
        if not (is_ident(p) or p in ("=", "]", ">", "return", "(", ",", "{")) or p in ("else", "do", "try"):
            return
        cls, listed = self.braced_target(k)
        if cls is None or cls == FOREIGN or listed or not self.tree.classes.get(cls):
            return
        items = split_top(T[k + 1:M[k]], angles=False)
        if not items or any(it[:1] == ["."] for it in items):
            return
        mem = self.tree.aggregate_members(cls)
        if mem is None:
            return
        f = self.func_at(k)
        for idx, item in enumerate(items):
            if idx < len(mem) and item and self.tree.classes[mem[idx].cls].scoped and not mem[idx].static:
                self.add(mem[idx], self.value_kind(mem[idx], item), k, f)

    def template_type_before(self, k):
        """The tokens of `Name<...>` (qualified) ending just before k."""
        T = self.T
        j = angle_open(T, k - 1)
        q = j - 1
        while q >= 2 and T[q - 1] == "::" and is_ident(T[q - 2]):
            q -= 2
        return T[q:k] if q >= 0 else None

    def pointer_to_member(self, i):
        """`&C::m`: counted as the `.*` uses on C in this file, or in the routine it is handed to."""
        T = self.T
        cls_tok = T[i - 2]
        c = self.tree.lookup_class([cls_tok], self.src.path)
        if c is None:
            return
        m = self.tree.member(c.key, T[i])
        if m is None or not self.tree.classes[m.cls].scoped:
            return
        self.ptm_pending.append((m, i, c.key, self.func_at(i), self.handed_to(i - 3)))

    def handed_to(self, amp):
        """(callee name position, 'tpl' or 'arg', index) when the expression at amp is a template or call
        argument."""
        T, M = self.T, self.M
        k = amp - 1
        idx = 0
        level = 0
        while k >= 0:
            t = T[k]
            if t in (")", "]", "}") and M[k] >= 0:
                k = M[k] - 1
                continue
            if t == ">":
                level += 1
            elif t == "<":
                if level == 0:
                    if k > 0 and is_ident(T[k - 1]):
                        return (k - 1, "tpl", idx)
                    return None
                level -= 1
            elif t == "," and level == 0:
                idx += 1
            elif t == "(":
                if k > 0 and is_ident(T[k - 1]) and T[k - 1] not in CONTROL:
                    return (k - 1, "arg", idx)
                return None
            elif t in ("{", ";", "=", "["):
                return None
            k -= 1
        return None

    def ptm_use(self, i):
        """A `.*` or `->*` at i: the kind of the use of whatever member it names."""
        T, M = self.T, self.M
        base = self.expr_class(i - 1)
        e = i + 1
        while e + 1 < len(T):
            if T[e + 1] in (".", "->") and e + 2 < len(T) and is_ident(T[e + 2]):
                e += 2
            elif T[e + 1] == "[" and M[e + 1] > 0:
                e = M[e + 1]
            else:
                break
        kind = self.context(e, self.expr_start(i - 1), None, self.func_at(i))
        return base, kind

    # -- sorting a use -----------------------------------------------------------------------------------------
    def account(self, m, i, start, f, unsure=None):
        kind, note = self.classify(m, i, start, f)
        if kind is None:
            return
        if unsure:
            # the use's direction is known, its record is not: it counts for every record with the member
            note = GUESS + unsure + ("; " + note if note else "")
        self.add(m, kind, i, f, note)

    def add(self, m, kind, i, f, note=""):
        if kind == "reset" and f is not None and (self.resets(f, m) or (
                f.ctor and not f.params and f.cls is not None and m.cls in self.tree.bases(f.cls))):
            kind = "clear"
        self.uses.append(Use((m.cls, m.name), kind, self.src.path, self.L[i], f, note))

    def classify(self, m, i, start, f):
        """Kind of the use of member m whose name stands at i; start is the first token of its expression."""
        T, M = self.T, self.M
        n = len(T)
        e = i
        tree = self.tree
        pointer = tree.is_pointer(m)
        # a constructor's initialiser list: `: m(value)` / `, m{value}`
        if f is not None and i < f.body[0] and start == i and T[i + 1] in ("(", "{"):
            value = T[i + 2:M[i + 1]]
            return self.value_kind(m, value), ""
        while e + 1 < n and T[e + 1] == "[":
            if pointer:
                return "read", ""
            e = M[e + 1] if M[e + 1] > 0 else e + 1
        if e + 2 < n and T[e + 1] in (".", "->") and is_ident(T[e + 2]):
            if pointer or T[e + 1] == "->":
                return "read", ""
            # a path to a member of the member, or a call of one of its routines
            leaf = e + 2
            mc = tree.member_class(m) if not tree.is_std(m) or e > i else None
            if leaf + 1 < n and T[leaf + 1] == "(":
                meth = tree.methods(mc, T[leaf]) if mc else []
                if meth:
                    if all(x.const for x in meth):
                        return "read", ""
                    return "both", "calls %s" % T[leaf]
                if T[leaf] in STD_READERS:
                    return "read", ""
                if T[leaf] in STD_RESETS:
                    return "reset", ""
                if T[leaf] in STD_WRITERS:
                    return "set", ""
                return "both", "calls %s" % T[leaf]
            sub = tree.member(mc, T[leaf]) if mc else None
            if sub is None:
                return "read", ""
            kind, note = self.classify(sub, leaf, start, f)
            if kind == "copy":
                return None, ""
            return kind, note
        return self.context(e, start, m, f)

    def context(self, e, start, m, f):
        """Kind of the use of the expression start..e by what surrounds it."""
        T, M = self.T, self.M
        n = len(T)
        nxt = T[e + 1] if e + 1 < n else ";"
        prev = T[start - 1] if start > 0 else ";"
        if prev in ("?", ":") or nxt == ":":
            # `(c ? a.m : b.m) = value`: an operand of a conditional that is assigned to
            j = self.enclosing(start - 1, OPEN)[0]
            if j >= 0 and T[j] == "(" and M[j] + 1 < n and (T[M[j] + 1] == "=" or T[M[j] + 1] in COMPOUND) and \
                    "?" in T[j + 1:start]:
                return self.context(M[j], j, m, f)
        if nxt == "=":
            rhs_start = e + 2
            rhs_end = self.expr_end(rhs_start)
            rhs = T[rhs_start:rhs_end]
            # chained: a = b = value
            last = index_last_top(rhs, "=")
            if last >= 0:
                rhs = rhs[last + 1:]
            if m is not None and self.is_copy(m, rhs, rhs_end):
                return "copy", ""
            if self.resets(f, m):
                return "clear", ""
            return self.value_kind(m, rhs), ""
        if prev == "=" and m is not None and nxt in (";", ",", ")") and start >= 4 and T[start - 2] == m.name \
                and T[start - 3] in (".", "->"):
            if self.member_before(start - 2) is m:
                return "copy", ""
        if nxt in COMPOUND:
            rhs = T[e + 2:self.expr_end(e + 2)]
            if nxt in ("+=", "-=") and len(rhs) == 1 and is_number(rhs[0]):
                return "counted", ""
            return "set", ""
        if nxt in ("++", "--") or prev in ("++", "--"):
            a = start - 2 if prev in ("++", "--") else start - 1
            b = e + 1 if prev in ("++", "--") else e + 2
            before = T[a] if a >= 0 else ";"
            after = T[b] if b < n else ";"
            if before in (";", "{", "}", ")", ",") and after in (";", ")", ","):
                return "counted", ""
            return "counted+read", ""
        if prev == "&" and (start < 2 or not (is_ident(T[start - 2]) or T[start - 2] in (")", "]"))
                            or T[start - 2] in ("return",)):
            before = T[start - 2] if start >= 2 else ";"
            if before in ("(", ",") and nxt in (")", ","):
                return self.passed(start - 1, m, f, address=True)
            if before == "(" and start >= 3 and T[start - 3] in NO_ACCESS:
                return None, ""
            return "both", "its address is kept"
        if prev in ("(", ",") and nxt in (")", ","):
            return self.passed(start, m, f, address=False)
        if prev in ("(", ",") and nxt in ("+", "-") and m is not None and m.array:
            end = self.expr_end(e + 1)
            if end < n and T[end] in (")", ","):
                return self.passed(start, m, f, address=False)
        if prev == ":" and nxt == ")":
            # range-for
            j = start - 2
            while j >= 0 and T[j] != "(":
                if T[j] == ")" and M[j] >= 0:
                    j = M[j]
                j -= 1
            head = T[j + 1:start - 1]
            if head and head[0] != "const" and "&" in head:
                return "both", "a range-for by reference"
            return "read", ""
        if prev == "=" and start > 2 and is_ident(T[start - 2]) and T[start - 3] in ("&", "*"):
            j = start - 3
            while j >= 0 and T[j] not in (";", "{", "}", "(", ","):
                if T[j] == "const":
                    return "read", ""
                j -= 1
            return "both", "a reference to it is kept"
        if prev in ("return", "?", ":") and nxt in (";", ":") and f is not None and "&" in f.ret and \
                "const" not in f.ret and (prev == "return" or self.in_return(start)):
            return "both", "a reference to it is returned"
        if prev in ("{", ",") and nxt in ("}", ","):
            return "read", ""
        if prev == "(" and start > 1 and T[start - 2] in NO_ACCESS:
            return None, ""
        if prev in ("sizeof",):
            return None, ""
        if nxt == "=" or (nxt == ">" and T[e + 2:e + 3] == [">="]):
            return "set", ""
        return "read", ""

    def enclosing(self, k, stops):
        """(position of the first token of stops met walking back from k over whole brackets, the commas passed
        on the way outside them); the position is -1 when there is none."""
        T, M = self.T, self.M
        idx = 0
        while k >= 0:
            t = T[k]
            if t in CLOSE and M[k] >= 0:
                k = M[k] - 1
                continue
            if t in stops:
                return k, idx
            if t == ",":
                idx += 1
            k -= 1
        return -1, idx

    def in_return(self, k):
        """True when the token at k stands in a return statement (a `?:` of references, say)."""
        T = self.T
        j = k - 1
        while j >= 0 and T[j] not in (";", "{", "}"):
            if T[j] in (")", "]") and self.M[j] >= 0:
                j = self.M[j]
            elif T[j] == "return":
                return True
            j -= 1
        return False

    def resets(self, f, m):
        """A write in a routine that puts a slot or a record back to its start (the record's default constructor
        writing its initial values counts so too, in add)."""
        if f is None or m is None:
            return False
        return f.name in RESET_ROUTINES

    def is_copy(self, m, rhs, rhs_end):
        """`a.m = b.m`: the same member of another record of the same kind."""
        if not (len(rhs) >= 3 and rhs[-1] == m.name and rhs[-2] in (".", "->") and all(
                is_ident(t) or t in (".", "->", "[", "]") or is_number(t) for t in rhs)):
            return False
        return self.member_before(rhs_end - 1) is m

    def passed(self, s, m, f, address):
        """The expression starting at s (with its & when address) is an argument of a call or a list."""
        T, M = self.T, self.M
        k, idx = self.enclosing(s - 1, ("(", "{", "[", ";"))
        if k >= 0 and T[k] in ("{", "["):
            return ("both", "its address is kept in a list") if address else ("read", "")
        if k <= 0 or T[k] == ";":
            return "read", ""
        name_pos = k - 1
        name = T[name_pos]
        if name == ">":
            # a template call: name before the angles
            name_pos = angle_open(T, name_pos) - 1
            name = T[name_pos] if name_pos >= 0 else ""
        if not is_ident(name) or name in CONTROL:
            if name in ("sizeof", "alignof", "decltype", "noexcept"):
                return None, ""
            return "read", ""
        if name in NO_ACCESS and T[name_pos - 1] in ("::",) or name in ("sizeof", "offsetof", "alignof",
                                                                         "decltype"):
            return None, ""
        arr = m is not None and m.array
        lib = LIBRARY.get(name)
        qualified = T[name_pos - 1] == "::" and T[name_pos - 2] == "std"
        if lib is not None and (qualified or T[name_pos - 1] not in (".", "->", "::") and
                                not self.tree_has_routine(name)):
            mode = lib[min(idx, len(lib) - 1)]
            if mode == "wrap":
                close = M[k]
                return self.context(close, name_pos - 2 if T[name_pos - 1] == "::" else name_pos, m, f)
            if mode == "none":
                return None, ""
            if mode == "fillset":
                value = self.argument(k, 2)
                if value is not None and m is not None and self.value_kind(m, value) == "reset":
                    return "reset", ""
                return "set", ""
            return mode, ""
        if name in CASTS:
            return "read", ""
        fs = self.callees(name_pos)
        d = self.local_type(name, name_pos + 1)
        if d is not None and d[0] == name_pos:
            ck = self.type_class(d[1])
            fs = self.tree.methods(ck, self.tree.classes[ck].name) if ck and ck != FOREIGN else []
        c = self.tree.lookup_class([name], self.src.path) if T[name_pos - 1] not in (".", "->") else None
        if c is not None and c.name == name and not fs:
            return "read", ""
        if fs is None or not fs:
            if address or arr:
                return "both", "handed to %s, which the check cannot find" % name
            return "read", ""
        modes = set()
        for fn in fs:
            ps = fn.params
            if idx < len(ps):
                modes.add(param_mode(ps[idx][0]))
            elif ps and ps[-1][0] == ["..."]:
                modes.add("value")
        if not modes:
            return "read", ""
        if modes == {"value"}:
            return "read", ""
        if modes == {"ref"}:
            return ("set" if not address else "both"), ""
        if modes == {"ptr"}:
            if address or arr:
                return "set", "handed by pointer to %s" % name
            return "read", ""
        if modes == {"fwd"}:
            return "both", "forwarded to %s" % name
        return "both", "handed to %s, whose declarations differ" % name

    def argument(self, lparen, idx):
        T, M = self.T, self.M
        close = M[lparen]
        if close < 0:
            return None
        parts = split_top(T[lparen + 1:close], angles=False)
        return parts[idx] if idx < len(parts) else None

    def tree_has_routine(self, name):
        return any(f.cls is None and f.body is not None for f in self.tree.funcs.get(name, []))

    def value_kind(self, m, value):
        """'reset' when value is the member's initial value, else 'set'."""
        if m is None:
            return "set"
        v = literal(value)
        if v is None:
            return "set"
        d = initial(m)
        return "reset" if d is not None and v == d else "set"


LISTS = {"vector", "array", "deque", "list", "set", "unordered_set", "span", "initializer_list", "multiset"}


def listy(typ):
    """True for a declared type that holds a list of values: an array or a std sequence."""
    if not typ or isinstance(typ, tuple):
        return False
    if "[]" in typ:
        return True
    toks = [t for t in typ if t not in QUALIFIERS]
    return len(toks) >= 4 and toks[0] == "std" and toks[1] == "::" and toks[2] in LISTS and toks[3] == "<"


BYTES = {"void", "uint8_t", "char", "int8_t", "byte"}


def byte_param(typ):
    """'read' for a parameter that takes bytes to look at (`const void*`, `const uint8_t*` ...), 'set' for one
    that fills bytes, else None."""
    toks = [t for t in typ if t not in ("std", "::", "unsigned", "signed")]
    if len(toks) < 2 or toks[-1] != "*" or "*" in toks[:-1]:
        return None
    core = [t for t in toks[:-1] if t != "const"]
    if len(core) != 1 or core[0] not in BYTES:
        return None
    return "read" if "const" in toks[:-1] else "set"


def index_last_top(toks, what):
    level, last = 0, -1
    for k, t in enumerate(toks):
        if t in OPEN:
            level += 1
        elif t in CLOSE:
            level -= 1
        elif t == what and level == 0:
            last = k
    return last


def literal(toks):
    """The value of a constant expression of one literal or name (casts and braces around it allowed)."""
    toks = list(toks)
    while toks and toks[0] in CASTS and "(" in toks:
        k = toks.index("(")
        toks = toks[k + 1:-1]
    while len(toks) >= 2 and toks[0] == "(" and toks[-1] == ")":
        toks = toks[1:-1]
    if toks == ["{", "}"] or (len(toks) == 3 and is_ident(toks[0]) and toks[1:] == ["{", "}"]):
        return 0
    if len(toks) >= 3 and toks[-2] == "{" and toks[-1] == "}" and all(is_ident(t) or t == "::" for t in
                                                                         toks[:-2]):
        return 0
    neg = False
    if toks[:1] == ["-"]:
        neg, toks = True, toks[1:]
    if len(toks) != 1:
        return None
    t = toks[0]
    if t in ("nullptr", "NULL", "false"):
        return 0
    if t == "true":
        return 1
    if is_number(t):
        s = t.replace("'", "").rstrip("uUlLfF")
        try:
            v = int(s, 0) if not any(ch in s for ch in ".eE") or s.lower().startswith("0x") else float(s)
        except ValueError:
            try:
                v = float(s)
            except ValueError:
                return None
        return -v if neg else v
    if is_ident(t):
        return ("-" if neg else "") + t
    return None


def initial(m):
    d = m.default
    if d is None or d == [] or d == ["{", "}"]:
        return 0
    if d and d[0] == "{":
        d = d[1:-1] if d[-1] == "}" else d[1:]
    parts = split_top(d, angles=False)
    if not parts:
        return 0
    values = {repr(literal(p)) for p in parts}
    if len(values) == 1:
        return literal(parts[0])
    return None


# ---------------------------------------------------------------------------------------------------------------

def tree_files():
    out = []
    for top in SERVER + TESTS:
        for folder, _, names in os.walk(os.path.join(ROOT, top)):
            for name in names:
                if name.endswith((".h", ".cpp", ".hpp", ".inc")):
                    out.append(os.path.relpath(os.path.join(folder, name), ROOT).replace(os.sep, "/"))
    return sorted(out)


_MACROS = None
_TREE = None


def job_outline(path):
    src = Source(path, _MACROS)
    return outline(src)


def job_scan(path):
    src = Source(path, _MACROS)
    o = outline(src)
    s = Scanner(_TREE, src, o)
    s.scan()
    ptm = []
    # `.*` uses of this file, by class
    for i, t in enumerate(src.T):
        if t in (".*", "->*"):
            base, kind = s.ptm_use(i)
            if kind[0]:
                f = s.func_at(i)
                s.ptm_file[base].add(kind[0])
                if f is not None and src.T[i + 1] in (f.ptm.values() if f.ptm else ()):
                    ptm.append((f.name, kind[0]))
    pend = []
    for m, i, ckey, f, handed in s.ptm_pending:
        callee = None
        if handed is not None:
            callee = (src.T[handed[0]], handed[1], handed[2])
        pend.append(((m.cls, m.name), src.L[i], f.name if f else None, sorted(s.ptm_file.get(ckey, ())),
                     sorted(s.ptm_file.get(None, ())), callee))
    uses = [(u.key, u.kind, u.file, u.line, u.func.name if u.func else None, u.note) for u in s.uses]
    # where the routines' names are named, by the routine they are named in (None: outside any)
    refs = defaultdict(int)
    if src.server:
        names = _TREE.funcs
        for i, t in enumerate(src.T):
            if t in names:
                f = s.func_at(i)
                refs[(t, f.name if f is not None else None)] += 1
    return path, uses, ptm, pend, dict(refs)


def init_worker(macros, tree):
    global _MACROS, _TREE
    _MACROS, _TREE = macros, tree


def dead_routines(outlines, results):
    """Names of the routines that nothing in the server names outside their own bodies, nor in the body of a
    routine that is named so (found again and again until nothing changes)."""
    server = [o for o in outlines if o.path.split("/", 1)[0] in SERVER]
    defined = {f.name for o in server for f in o.funcs}
    own_names = defaultdict(int)  # the name tokens of the definitions and declarations themselves
    for o in server:
        for f in o.funcs + o.protos:
            own_names[f.name] += 1
    where = defaultdict(lambda: defaultdict(int))  # name -> enclosing routine -> count
    for _, _, _, _, refs in results:
        for (name, inside), count in refs.items():
            where[name][inside] += count
    dead = set()
    changed = True
    while changed:
        changed = False
        for name in defined:
            if name in dead or name == "main" or name.startswith(("operator", "~")):
                continue
            w = where.get(name, {})
            outside = w.get(None, 0) - own_names[name]
            live_inside = any(c for r, c in w.items() if r is not None and r != name and r not in dead)
            if outside <= 0 and not live_inside:
                dead.add(name)
                changed = True
    return dead


def analyse():
    global _MACROS
    paths = tree_files()
    _MACROS = collect_macros(paths)
    workers = max(1, min(8, (os.cpu_count() or 2)))
    with ProcessPoolExecutor(max_workers=workers, initializer=init_worker, initargs=(_MACROS, None)) as pool:
        outlines = list(pool.map(job_outline, paths, chunksize=16))
    tree = Tree(outlines)
    with ProcessPoolExecutor(max_workers=workers, initializer=init_worker, initargs=(_MACROS, tree)) as pool:
        results = list(pool.map(job_scan, paths, chunksize=16))
    dead = dead_routines(outlines, results)
    return tree, dead, results


def gather(dead, results):
    """Uses per member: key -> list of (kind, file, line, routine, note, server)."""
    uses = defaultdict(list)
    ptm_modes = defaultdict(set)  # routine name -> kinds of its `.*` uses of a pointer-to-member parameter
    for _, _, ptm, _, _ in results:
        for fname, kind in ptm:
            ptm_modes[fname].add(kind)
    for path, us, _, pend, _ in results:
        server = path.split("/", 1)[0] in SERVER
        for key, kind, file, line, fname, note in us:
            if server and fname is not None and fname in dead:
                kind, note = "dead", "in %s, which nothing calls" % fname
            uses[key].append((kind, file, line, fname, note, server))
        for key, line, fname, file_kinds, any_kinds, callee in pend:
            kinds = set()
            how = ""
            if callee is not None and callee[0] in ptm_modes:
                kinds = ptm_modes[callee[0]]
                how = "by %s" % callee[0]
            elif file_kinds:
                kinds = set(file_kinds)
                how = "as the uses of a pointer to member in this file"
            elif any_kinds:
                kinds = set(any_kinds)
                how = "as the uses of a pointer to member in this file"
            if not kinds:
                uses[key].append(("unsure", path, line, fname, "a pointer to it is taken", server))
                continue
            for kind in sorted(kinds):
                k2 = kind
                if server and fname is not None and fname in dead:
                    k2 = "dead"
                uses[key].append((k2, path, line, fname, "through a pointer to member " + how, server))
    return uses


READS = {"read", "counted+read", "both", "unsure"}
SETS = {"set", "both", "unsure"}
# Members of these types hold no value of their own (locks, threads).
NO_VALUE = {"CriticalSection", "mutex", "recursive_mutex", "shared_mutex", "condition_variable",
            "condition_variable_any", "thread", "jthread", "once_flag"}


def cannot_tell(u):
    """A server use whose direction or record the check cannot tell."""
    return u[5] and (u[0] in ("unsure", "both") or u[4].startswith(GUESS))


def findings(tree, uses):
    out = []
    per_object = set(tree.bases("OBJECT_DATA")) | set(tree.bases("USER_DATA"))
    for c in sorted(tree.classes.values(), key=lambda c: c.key):
        if not c.scoped:
            continue
        for name in c.order:
            m = c.members[name]
            if m.static:
                continue
            if any(t in NO_VALUE for t in (m.type or [])) or (m.type and m.type[-1] in ("&", "&&")):
                continue
            us = uses.get((c.key, name), [])
            server = [u for u in us if u[5]]
            reads = [u for u in server if u[0] in READS]
            sets = [u for u in server if u[0] in SETS]
            # Counting gives a value, except on the object and user records, where a counter that only the slot
            # reset restarts counts for the whole stay of the slot's occupant: that needs the server to restart it
            # somewhere, or a reason.
            counted = [u for u in server if u[0].startswith("counted")]
            if not sets and counted and (c.key not in per_object or any(u[0] == "reset" for u in server)):
                sets = counted
            sure = [u for u in reads if not u[4].startswith(GUESS)]
            if sure and not sets:
                out.append(("unset", c.key, name, m, us))
            elif not reads or (not sure and not sets):
                out.append(("unread", c.key, name, m, us))
    return out


def describe(kind, key, name, m, us):
    server = [u for u in us if u[5]]
    bits = []
    for label, pick in (("read", lambda u: u[0] in READS), ("set", lambda u: u[0] == "set"),
                        ("reset", lambda u: u[0] == "reset"), ("cleared", lambda u: u[0] == "clear"),
                        ("counted", lambda u: u[0].startswith("counted")),
                        ("copied", lambda u: u[0] == "copy"), ("uncalled", lambda u: u[0] == "dead")):
        sel = [u for u in server if pick(u)]
        if sel:
            bits.append("%s %d (%s:%d)" % (label, len(sel), sel[0][1], sel[0][2]))
    tests = [u for u in us if not u[5] and u[0] not in ("read",)]
    if tests:
        bits.append("tests write %d (%s:%d)" % (len(tests), tests[0][1], tests[0][2]))
    return "%-6s %s::%s  [%s:%d]  %s" % (kind, key, name, m.file, m.line, "; ".join(bits) or "never named")


def read_record(path):
    """The list's lines: (kind, Class::member) -> (reason, line number), and the lines it cannot read."""
    entries = {}
    problems = []
    if not os.path.exists(path):
        return entries, problems
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            parts = text.split(None, 2)
            if len(parts) < 3 or parts[0] not in ("unset", "unread") or "::" not in parts[1]:
                problems.append("%s:%d: expected `unset|unread Class::member reason`" % (path, n))
                continue
            if (parts[0], parts[1]) in entries:
                problems.append("%s:%d: %s %s stands twice" % (path, n, parts[0], parts[1]))
            entries[(parts[0], parts[1])] = (parts[2], n)
    return entries, problems


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--list", action="store_true", help="print every finding, listed or not")
    ap.add_argument("--member", metavar="NAME", help="print every use of the members of that name")
    ap.add_argument("--unsure", action="store_true", help="print the uses the check cannot tell")
    ap.add_argument("--root", help="the source tree (default: this checkout)")
    ap.add_argument("--record", help="the list of members kept so (default: scripts/fields_kept.txt of the tree)")
    args = ap.parse_args()
    global ROOT
    if args.root:
        ROOT = os.path.abspath(args.root)
    record = os.path.abspath(args.record) if args.record else os.path.join(ROOT, "scripts", "fields_kept.txt")
    t0 = time.time()
    tree, dead, results = analyse()
    uses = gather(dead, results)
    if args.member:
        want = args.member
        for (ckey, name), us in sorted(uses.items()):
            if name == want or "%s::%s" % (ckey, name) == want:
                print("%s::%s" % (ckey, name))
                for kind, file, line, fname, note, server in sorted(us, key=lambda u: (u[1], u[2])):
                    print("   %-12s %s:%d %s%s%s" % (kind, file, line, fname or "-", " (test)" if not server else "",
                                                    (" - " + note) if note else ""))
        return 0
    if args.unsure:
        n = 0
        for (ckey, name), us in sorted(uses.items()):
            for kind, file, line, _, note, _ in filter(cannot_tell, us):
                print("%s:%d %s::%s %s: %s" % (file, line, ckey, name, kind, note))
                n += 1
        print("check_fields: %d use(s) the check cannot tell" % n)
        return 0
    found = findings(tree, uses)
    entries, problems = read_record(record)
    members = sum(1 for c in tree.classes.values() if c.scoped for n in c.order if not c.members[n].static)
    keys = {(k, "%s::%s" % (c, n)) for k, c, n, _, _ in found}
    new = [f for f in found if (f[0], "%s::%s" % (f[1], f[2])) not in entries]
    stale = sorted((n, k, name) for (k, name), (_, n) in entries.items() if (k, name) not in keys)
    unsure = sum(1 for us in uses.values() for u in us if cannot_tell(u))
    print("check_fields: %d members of %d records; %d unset and %d unread found, %d of them listed; %d use(s) "
          "the check cannot tell; %.1f s" % (members, sum(1 for c in tree.classes.values() if c.scoped),
                                               sum(1 for f in found if f[0] == "unset"),
                                               sum(1 for f in found if f[0] == "unread"),
                                               len(found) - len(new), unsure, time.time() - t0))
    if args.list:
        for f in found:
            print(describe(*f))
        return 0
    for p in problems:
        print(p, file=sys.stderr)
    for f in new:
        print("not listed: " + describe(*f), file=sys.stderr)
    for n, k, name in stale:
        print("%s:%d: %s %s is no longer so: remove the line" % (record, n, k, name), file=sys.stderr)
    return 1 if new or stale or problems else 0


if __name__ == "__main__":
    sys.exit(main())
