#!/usr/bin/env python3
"""Keeps docs/commands.md in step with the public headers.

Every command is a free function of namespace qnb declared in a header that runtime/quenbit.h
reaches through its folders' umbrella headers. Each must have one line in docs/commands.md,
under the section of its folder:

    ## core
    - `command_name`: what it does. Failure: what it returns.

The check fails naming every command without a line, every line whose command no longer exists
and every line filed under another folder's section.

Usage: check_commands.py SOURCE_DIR [--list]   (--list prints the commands by folder)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"(runtime/[^"]+)"', re.M)
# Words that can end the text before "(" without that text naming a function.
NOT_A_NAME = {
    "if", "while", "for", "switch", "return", "sizeof", "alignof", "decltype", "static_assert",
    "noexcept", "void", "int", "char", "bool", "double", "float", "long", "short", "unsigned",
    "signed", "auto", "const", "operator", "requires", "alignas", "throw", "new", "delete",
}


def strip_comments_and_literals(text):
    """Blanks out comments, string and character literals and preprocessor lines, keeping
    line structure, so braces and parentheses inside them cannot mislead the scanner."""
    out = []
    i, n = 0, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    i += 2
                    out.append("\n")
                    continue
                i += 1
            continue
        if c == "/" and i + 1 < n and text[i + 1] == "/":
            while i < n and text[i] != "\n":
                i += 1
            continue
        if c == "/" and i + 1 < n and text[i + 1] == "*":
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
            continue
        if c == "R" and text.startswith('R"', i):
            # Raw string: R"delim( ... )delim"
            open_paren = text.find("(", i + 2)
            delim = text[i + 2:open_paren]
            end = text.find(")" + delim + '"', open_paren)
            end = n if end < 0 else end + len(delim) + 2
            out.append(' ""')
            i = end
            continue
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
            continue
        if c == "\n":
            at_line_start = True
        elif not c.isspace():
            at_line_start = False
        out.append(c)
        i += 1
    return "".join(out)


def declared_commands(text):
    """Names of the free functions declared at namespace scope inside namespace qnb (not in
    a nested namespace, class, enum or function body)."""
    code = strip_comments_and_literals(text)
    names = []
    # One entry per open brace: the namespace names it opened ("a::b" opens two), or None for
    # any other brace (class, enum, function body, initialiser).
    scopes = []
    statement = []

    def in_qnb_scope():
        if not scopes or any(s is None for s in scopes):
            return False
        return [part for s in scopes for part in s] == ["qnb"]

    def consider(text_before):
        """Takes the name from one statement (the text up to ';' or '{') that declares a function."""
        flat = " ".join(text_before.split())
        if "(" not in flat:
            return
        if flat.split(" ", 1)[0] in ("using", "typedef", "friend", "static_assert", "namespace"):
            return
        head = flat[:flat.index("(")]
        if "=" in head or "operator" in head:
            return  # a variable with an initialiser, or an operator
        head = re.sub(r"^template\s*<.*?>\s*", "", head)
        # A type, then the name: "int32_t f", "const RtString& f", "std::vector<int> f".
        match = re.search(r"[\w>&*:\]]\s*[&*]*\s+[&*]*([A-Za-z_]\w*)\s*$|[&*]([A-Za-z_]\w*)\s*$", head)
        if not match:
            return
        name = match.group(1) or match.group(2)
        if name not in NOT_A_NAME:
            names.append(name)

    for c in code:
        if c == "{":
            flat = " ".join("".join(statement).split())
            ns = re.match(r"^(?:inline\s+)?namespace\s*([\w:]*)\s*$", flat)
            if ns:
                scopes.append(ns.group(1).split("::") if ns.group(1) else ["<anonymous>"])
            else:
                if in_qnb_scope() and not re.match(r"^(template\s*<.*>\s*)?(class|struct|union|enum)\b", flat):
                    consider(flat)  # a function defined in the header
                scopes.append(None)
            statement = []
        elif c == "}":
            if scopes:
                scopes.pop()
            statement = []
        elif c == ";":
            if in_qnb_scope():
                consider("".join(statement))
            statement = []
        else:
            statement.append(c)
    return names


def reachable_headers(root):
    """Paths of the headers runtime/quenbit.h reaches, in the order the umbrella header and
    the folders' headers include them."""
    order = []
    seen = set()

    def visit(rel):
        if rel in seen:
            return
        seen.add(rel)
        path = os.path.join(root, rel)
        if not os.path.exists(path):
            return
        order.append(rel)
        with open(path, encoding="utf-8") as f:
            for inc in INCLUDE.findall(f.read()):
                visit(inc)

    visit("runtime/quenbit.h")
    return [h for h in order if h.count("/") == 2]


def folder_of(header):
    return header.split("/")[1]


def public_commands(root):
    """{folder: [command, ...]} in header order, each name once per folder."""
    by_folder = {}
    for header in reachable_headers(root):
        with open(os.path.join(root, header), encoding="utf-8") as f:
            names = declared_commands(f.read())
        listed = by_folder.setdefault(folder_of(header), [])
        for name in names:
            if name not in listed:
                listed.append(name)
    return by_folder


SECTION = re.compile(r"^##\s+`?runtime/(\w+)/?`?|^##\s+(\w+)\b")
ENTRY = re.compile(r"^\s*[-*]\s+`([A-Za-z_]\w*)`")


def documented_commands(doc_path):
    """{command: [folder sections it is listed under]}."""
    documented = {}
    folder = None
    with open(doc_path, encoding="utf-8") as f:
        for line in f:
            section = SECTION.match(line)
            if section:
                folder = section.group(1) or section.group(2)
                continue
            entry = ENTRY.match(line)
            if entry:
                documented.setdefault(entry.group(1), []).append(folder)
    return documented


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    root = argv[1]
    commands = public_commands(root)
    if "--list" in argv:
        for folder, names in commands.items():
            print(f"## {folder}")
            for name in names:
                print(f"- `{name}`")
        return 0
    doc_path = os.path.join(root, "docs", "commands.md")
    if not os.path.exists(doc_path):
        print(f"missing {doc_path}")
        return 1
    documented = documented_commands(doc_path)
    problems = []
    missing = [(folder, name) for folder, names in commands.items() for name in names
               if name not in documented]
    if missing:
        problems.append(f"{len(missing)} public command(s) have no line in docs/commands.md:")
        problems += [f"  {folder}: {name}" for folder, name in missing]
    known = {name: folder for folder, names in commands.items() for name in names}
    stale = [name for name in documented if name not in known]
    if stale:
        problems.append("docs/commands.md lists command(s) no public header declares:")
        problems += [f"  {name}" for name in stale]
    misplaced = [(name, folders, known[name]) for name, folders in documented.items()
                 if name in known and known[name] not in folders]
    if misplaced:
        problems.append("docs/commands.md lists command(s) under another folder's section:")
        problems += [f"  {name}: listed under {', '.join(str(f) for f in folders)}, declared in runtime/{home}/"
                     for name, folders, home in misplaced]
    if problems:
        print("\n".join(problems))
        print("Add one line per command under its folder's section: - `name`: what it does. Failure: ...")
        return 1
    total = sum(len(names) for names in commands.values())
    print(f"docs/commands.md lists all {total} public commands")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
