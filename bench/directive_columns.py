#!/usr/bin/env python3
"""Counts {$ELSE...}/{$ENDIF} lines that stand alone and are not at the
column of the line that holds their {$IF...}.

Usage: directive_columns.py [--tab N] [--list] DIR|FILE...

Reads every .pas .pp .inc .dpr .dpk .lpr file below the given folders with
its own small reading of the text (strings, the three comment forms,
directives, words; nothing of the formatter), pairs conditional directives
by nesting, and prints one table row per kind of {$IF} line:

  alone     the {$IF} line holds only directives and comments
  leads     the {$IF} directive comes first on a line that holds code
  trails    code stands before the {$IF} directive on its line

A line "stands alone" when it holds nothing but directives and comments and
its first token is the {$ELSE}/{$ENDIF}. Lines inside an asm block are
counted apart (they pass through as written). Columns count tabs to the
next multiple of --tab (default 2). With --list, every line off its {$IF}
line's column is printed as file:line: else-col if-col.
"""
import os
import re
import sys

EXTS = ('.pas', '.pp', '.inc', '.dpr', '.dpk', '.lpr')


def kind_of(text):
    """if / else / end / None for a directive text such as {$IFDEF X}."""
    body = text[2:] if text.startswith('{$') else text[3:]
    m = re.match(r'[A-Za-z]*', body)
    word = m.group(0).upper()
    if word in ('IF', 'IFDEF', 'IFNDEF', 'IFOPT'):
        return 'if'
    if word in ('ELSE', 'ELSEIF'):
        return 'else'
    if word in ('ENDIF', 'IFEND'):
        return 'end'
    return None


def tokens(src):
    """Yields (kind, text, line) with kind in code/word/directive/comment."""
    i, n, line = 0, len(src), 1
    while i < n:
        c = src[i]
        if c == '\n':
            line += 1
            i += 1
        elif c in ' \t\r\f':
            i += 1
        elif c == '{' or src.startswith('(*', i):
            opener, closer = ('{', '}') if c == '{' else ('(*', '*)')
            j = src.find(closer, i + len(opener))
            j = n if j < 0 else j + len(closer)
            kind = 'directive' if src.startswith(opener + '$', i) else 'comment'
            yield kind, src[i:j], line
            line += src.count('\n', i, j)
            i = j
        elif src.startswith('//', i):
            j = src.find('\n', i)
            j = n if j < 0 else j
            yield 'comment', src[i:j], line
            i = j
        elif c == "'":
            j = i + 1
            while j < n:
                if src[j] == "'":
                    if j + 1 < n and src[j + 1] == "'":
                        j += 2
                        continue
                    j += 1
                    break
                if src[j] == '\n':
                    break
                j += 1
            yield 'code', src[i:j], line
            i = j
        elif c.isalpha() or c == '_' or c == '&':
            j = i + 1
            while j < n and (src[j].isalnum() or src[j] == '_'):
                j += 1
            yield 'word', src[i:j], line
            i = j
        else:
            yield 'code', c, line
            i += 1


def column(text, tab):
    col = 0
    for ch in text:
        if ch == ' ':
            col += 1
        elif ch == '\t':
            col = (col // tab + 1) * tab
        else:
            break
    return col


def scan(path, tab, rows, listing):
    try:
        with open(path, encoding='utf-8', errors='replace') as fh:
            src = fh.read()
    except OSError:
        return
    lines = src.split('\n')
    # Per line: the tokens on it (a token spread over lines counts on its
    # first line), and whether an asm block was open when it began.
    per_line = {}
    asm_at = {}
    in_asm = False
    prev_word_end = None
    for kind, text, line in tokens(src):
        asm_at.setdefault(line, in_asm)
        per_line.setdefault(line, []).append((kind, text))
        if kind == 'word':
            w = text.lower()
            if not in_asm and w == 'asm':
                in_asm = True
            elif in_asm and w == 'end':
                in_asm = False
    stack = []  # (if line, its class)
    for line in sorted(per_line):
        toks = per_line[line]
        code_on_line = any(k in ('code', 'word') for k, _ in toks)
        first_code = next((x for x, (k, _) in enumerate(toks) if k in ('code', 'word')), None)
        for x, (k, text) in enumerate(toks):
            if k != 'directive':
                continue
            d = kind_of(text)
            if d == 'if':
                cls = 'alone' if not code_on_line else ('leads' if x < first_code else 'trails')
                stack.append((line, cls))
            elif d in ('else', 'end') and stack:
                if_line, cls = stack[-1]
                if d == 'end':
                    stack.pop()
                alone = not code_on_line and x == 0
                if not alone:
                    continue
                key = 'asm' if asm_at.get(line) else cls
                row = rows.setdefault(key, [0, 0])
                row[0] += 1
                here = column(lines[line - 1], tab)
                there = column(lines[if_line - 1], tab)
                if here != there:
                    row[1] += 1
                    if listing:
                        print(f'{path}:{line}: {here} {there} ({key}, {{$IF}} line {if_line})')


def main(argv):
    tab, listing, paths = 2, False, []
    it = iter(argv)
    for a in it:
        if a == '--tab':
            tab = int(next(it))
        elif a == '--list':
            listing = True
        else:
            paths.append(a)
    rows = {}
    for p in paths:
        if os.path.isfile(p):
            scan(p, tab, rows, listing)
            continue
        for root, dirs, files in os.walk(p):
            dirs.sort()
            for f in sorted(files):
                if f.lower().endswith(EXTS):
                    scan(os.path.join(root, f), tab, rows, listing)
    total = [0, 0]
    print(f'{"if line":8} {"lines":>7} {"off":>6}')
    for key in ('alone', 'leads', 'trails', 'asm'):
        if key in rows:
            print(f'{key:8} {rows[key][0]:7} {rows[key][1]:6}')
            total[0] += rows[key][0]
            total[1] += rows[key][1]
    print(f'{"all":8} {total[0]:7} {total[1]:6}')


if __name__ == '__main__':
    main(sys.argv[1:])
