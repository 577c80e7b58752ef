#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
"""Lists the functions of the program's own code longer than a number of lines.

  scripts/long_functions.py [--over N] [PATH...]

A function's length is counted from the first line of its definition (the template line,
the return type or the name) to its closing brace, both included; a lambda counts towards
the function it stands in. Without PATHs it reads every C++ source and header git tracks,
except those of tests/, bench/ and fuzz/. It prints one line a function, longest first
("LINES FILE:LINE NAME"), then how many there are over 60 and over 80 lines. It reads the
files as text (comments, strings and preprocessor lines left out) and exits 0.
"""

import argparse
import os
import re
import subprocess
import sys

LEFT_OUT = ("tests/", "bench/", "fuzz/")
ENDINGS = (".cpp", ".h")


def blank_out(text):
    """Comments, string and character literals and preprocessor lines as spaces, keeping
    every newline, so that line numbers stay."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append(" \n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            continue
        if c == "/" and text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
            continue
        if c == "/" and text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
            continue
        raw = re.match(r'R"([^(\s]*)\(', text[i:i + 20]) if c == "R" else None
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + raw.group(1) + '"', i)
            end = n if end < 0 else end + len(raw.group(1)) + 2
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:end]))
            i = end
            continue
        if c in "\"'":
            # A digit separator (1'000) is no character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
            line_start = False
            continue
        out.append(c)
        if c == "\n":
            line_start = True
        elif not c.isspace():
            line_start = False
        i += 1
    return "".join(out)


def strip_template(head):
    """The head without a leading template<...> parameter list."""
    m = re.match(r"\s*template\s*<", head)
    if not m:
        return head
    depth, i = 1, m.end()
    while i < len(head) and depth:
        depth += {"<": 1, ">": -1}.get(head[i], 0)
        i += 1
    return head[i:]


def kind_of(head):
    """What a brace opened after `head` at namespace or class scope opens."""
    h = strip_template(head)
    h = re.sub(r"\b(public|private|protected)\s*:(?!:)", " ", h)
    paren = h.find("(")
    before = h if paren < 0 else h[:paren]
    if re.search(r"\benum\b", before):
        return "other"
    if re.search(r"\b(namespace|class|struct|union)\b", before) or re.match(r"\s*extern\s*\"", h):
        return "scope"
    if paren < 0:
        return "other"  # an initialiser
    if re.search(r"\boperator\b", h):
        return "function"
    if re.search(r"(?<![=!<>])=(?!=)", before):
        return "other"  # an initialiser of a variable, a lambda
    if re.search(r"\)[^()]*:(?!:)", h) and re.search(r"[\w>]\s*$", h):
        return "member-init"  # a member's braces in a constructor's initialiser list
    if re.match(r"\s*(if|for|while|switch|catch|do|else)\b", h):
        return "other"
    return "function"


def functions(text):
    """(first line, last line, name) of every function defined at namespace or class scope."""
    code = blank_out(text)
    found = []
    stack = []  # one entry an open brace: "scope", "member-init", "other", or a function's
    head_start = 0  # where the text before the next brace at namespace or class scope starts

    def inside():  # within a function's body or an initialiser: braces only nest
        return any(isinstance(k, tuple) or k == "other" for k in stack)

    for i, c in enumerate(code):
        if c == "{":
            if inside():
                stack.append("other")
                continue
            head = code[head_start:i]
            kind = kind_of(head)
            if kind == "function":
                stripped = re.sub(r"^\s*(public|private|protected)\s*:(?!:)", "", head)
                start = head_start + len(head) - len(stripped.lstrip())
                names = re.findall(r"([~\w:]+(?:\s*<[^()]*>)?)\s*\(", strip_template(head))
                name = re.sub(r"\s+", "", names[0]) if names else "?"
                stack.append((start, name))
            else:
                stack.append(kind)
            if kind != "member-init":
                head_start = i + 1
        elif c == "}":
            top = stack.pop() if stack else "scope"
            if isinstance(top, tuple):
                found.append((code.count("\n", 0, top[0]) + 1, code.count("\n", 0, i) + 1, top[1]))
            if top != "member-init" and not inside():
                head_start = i + 1
        elif c == ";" and not inside() and "member-init" not in stack:
            head_start = i + 1
    return found


def product_files(root):
    listed = subprocess.run(["git", "-C", root, "ls-files"], capture_output=True, text=True,
                            check=True).stdout.split("\n")
    return [f for f in listed if f.endswith(ENDINGS) and not f.startswith(LEFT_OUT)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    parser.add_argument("--over", type=int, default=60, help="list functions over N lines")
    parser.add_argument("paths", nargs="*")
    args = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    paths = args.paths or product_files(root)
    rows = []
    for path in paths:
        full = path if os.path.isabs(path) or args.paths else os.path.join(root, path)
        with open(full, encoding="utf-8", errors="replace") as f:
            for first, last, name in functions(f.read()):
                rows.append((last - first + 1, path, first, name))
    rows.sort(key=lambda r: (-r[0], r[1], r[2]))
    for length, path, first, name in rows:
        if length > args.over:
            print(f"{length} {path}:{first} {name}")
    for limit in (60, 80):
        print(f"over {limit} lines: {sum(1 for r in rows if r[0] > limit)}")
    print(f"functions: {len(rows)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
