#!/usr/bin/env python3
"""Where directive lines stand after formatting, against where they stood.

Usage: directive_lines.py [--tab-width N] [--samples K] SRC_ROOT OUT_ROOT [SRC2 OUT2 ...]

Each pair is a source tree and the same tree formatted (same relative
paths). Lines are paired by their text without blanks, so runs whose line
breaker joins or splits lines are read too (only paired lines count).

The reading here is deliberately simple and its own: comments, strings and
directives are found with a small scanner; every {$IF...}/{$ELSE...}/
{$ENDIF}/{$IFEND} counts (wherever it stands), matched with a stack; a code
line is one with a token outside comments and directives.

Printed per pair, as a table:
  level-lost   directive lines that stood level with the code line they
               guard (the next code line, before their branch ends) and
               are not level with it after
  with-its-if  of those, {$ELSE}/{$ENDIF} lines that moved as the line of
               their {$IF} (alone on its line but for comments) did: they
               stay level with it (not counted in level-lost)
  free-offset  directive lines of code-free regions whose offset to the
               region's opening line changed (counted once, in the
               outermost one)
  free-comment the same for comment lines (they follow the comment rule)
  outside      directive lines inside a region that moved by a shift no
               code line of that region, not its opening line and not
               the code line they stood level with and guard made
  to-col-0     directive lines moved to column 0 from above 0
A line counts as moved by a shift also where that shift stopped it at
column 0. With --samples K, up to K lines of each class are listed first.
"""

import bisect
import difflib
import os
import sys

from directive_columns import kind_of

EXTS = ('.pas', '.pp', '.inc', '.lpr', '.dpr', '.dpk', '.p')


def scan(text, tabw):
    """Per line: (col, kind, directives, first_code_before), where kind is
    'blank', 'code', 'dir' (directives and comments only, a directive first),
    'comment' or 'inside' (a line that starts inside a comment or string);
    directives: list of (kind, code_before) with kind 'if', 'else', 'end' or
    'other'."""
    lines = text.split('\n')
    out = []
    state = None  # None, '{', '(*' : an open comment carried over
    for raw in lines:
        line = raw.rstrip('\r')
        starts_inside = state is not None
        i, n = 0, len(line)
        dirs = []
        code = False
        first = None  # 'dir', 'comment', 'code'
        while i < n:
            if state is not None:
                closer = '}' if state == '{' else '*)'
                j = line.find(closer, i)
                if j < 0:
                    break
                i, state = j + len(closer), None
                continue
            c = line[i]
            if c in ' \t':
                i += 1
                continue
            if c == '{' or line.startswith('(*', i):
                opener = '{' if c == '{' else '(*'
                closer = '}' if c == '{' else '*)'
                body_at = i + len(opener)
                j = line.find(closer, body_at)
                is_dir = line.startswith('$', body_at)
                if is_dir:
                    dirs.append((kind_of(line[i:]) or 'other', code))
                    if first is None:
                        first = 'dir'
                elif first is None:
                    first = 'comment'
                if j < 0:
                    # goes on over the next lines (a directive too)
                    state = opener
                    break
                i = j + len(closer)
                continue
            if line.startswith('//', i):
                if first is None:
                    first = 'comment'
                break
            # code
            code = True
            if first is None:
                first = 'code'
            if c == "'":
                j = i + 1
                while j < n:
                    if line[j] == "'":
                        if j + 1 < n and line[j + 1] == "'":
                            j += 2
                            continue
                        break
                    j += 1
                i = j + 1
                continue
            i += 1
        lead = line[:len(line) - len(line.lstrip(' \t'))]
        col = len(lead.expandtabs(tabw))
        if starts_inside:
            kind = 'inside'
        elif first is None:
            kind = 'blank'
        elif code:
            kind = 'code'
        elif first == 'dir':
            kind = 'dir'
        else:
            kind = 'comment'
        out.append((col, kind, dirs))
    return out, lines


class Region:
    __slots__ = ('bounds', 'parent', 'code', 'alone')

    def __init__(self, open_line, parent, alone):
        self.bounds = [open_line]
        self.parent = parent
        self.code = False
        self.alone = alone  # no code before the opening directive on its line


def read_regions(info):
    """Regions (closed ones), and per line the innermost region open before
    the line and after it."""
    stack = []
    regions = []
    before = [None] * len(info)
    after = [None] * len(info)
    goes_on = [None] * len(info)  # the outermost region the line's else/endif go on or close
    for ln, (col, kind, dirs) in enumerate(info):
        before[ln] = stack[-1] if stack else None
        if kind == 'code':
            for r in stack:
                r.code = True
        opened = False
        for dk, code_before in dirs:
            if dk == 'if':
                r = Region(ln, stack[-1] if stack else None, not code_before)
                stack.append(r)
                opened = True
            elif dk == 'else' and stack:
                if not opened:
                    goes_on[ln] = stack[-1]
                if stack[-1].bounds[-1] != ln:
                    stack[-1].bounds.append(ln)
            elif dk == 'end' and stack:
                r = stack.pop()
                if not opened:
                    goes_on[ln] = r
                r.bounds.append(ln)
                regions.append(r)
        after[ln] = stack[-1] if stack else None
    # a region left open (still on the stack) is no region
    closed = set(id(r) for r in regions)
    # A region left open is no region: lines see its closed parent.
    def usable(r):
        while r is not None and id(r) not in closed:
            r = r.parent
        return r
    before = [usable(r) for r in before]
    after = [usable(r) for r in after]
    goes_on = [r if r is not None and id(r) in closed else None for r in goes_on]
    for r in regions:
        r.parent = usable(r.parent)
    return regions, before, after, goes_on


def next_bound(region, ln):
    for b in region.bounds:
        if b > ln:
            return b
    return None


def prev_bound(region, ln):
    p = None
    for b in region.bounds:
        if b < ln:
            p = b
    return p


def keyed(lines):
    return [''.join(l.split()).lower() for l in lines]


def pair_lines(a_lines, b_lines):
    """Pairs each line of a with the line of b holding the same text at the
    same place of the text without blanks (the formatter changes blanks,
    line breaks and letter case only); a text that differs otherwise is
    paired by a diff."""
    ka, kb = keyed(a_lines), keyed(b_lines)
    if ka == kb:
        return list(range(len(a_lines)))
    if ''.join(ka) == ''.join(kb):
        at = {}
        pos = 0
        for j, k in enumerate(kb):
            if k:
                at[pos] = (j, k)
            pos += len(k)
        m = [None] * len(a_lines)
        pos = 0
        for i, k in enumerate(ka):
            if k:
                hit = at.get(pos)
                if hit is not None and hit[1] == k:
                    m[i] = hit[0]
            pos += len(k)
        return m
    m = [None] * len(a_lines)
    sm = difflib.SequenceMatcher(None, ka, kb, autojunk=False)
    for tag, i1, i2, j1, j2 in sm.get_opcodes():
        if tag == 'equal':
            for k in range(i2 - i1):
                m[i1 + k] = j1 + k
    return m


def measure(src, out, tabw, counts, samples, rel):
    with open(src, 'rb') as f:
        a = f.read().decode('latin-1')
    with open(out, 'rb') as f:
        b = f.read().decode('latin-1')
    if a.startswith('\ufeff') or a.startswith('\xef\xbb\xbf'):
        a = a[3:] if a.startswith('\xef\xbb\xbf') else a[1:]
    if b.startswith('\xef\xbb\xbf'):
        b = b[3:]
    info, a_lines = scan(a, tabw)
    binfo, b_lines = scan(b, tabw)
    m = pair_lines(a_lines, b_lines)

    def shift(ln):
        j = m[ln]
        if j is None:
            return None
        return binfo[j][0] - info[ln][0]

    regions, before, after, goes_on = read_regions(info)
    code_lines = [ln for ln, x in enumerate(info) if x[1] == 'code']

    def note(key, ln, what):
        counts[key] += 1
        if len(samples[key]) < samples['limit']:
            samples[key].append('%s:%d (out %s) %s | %s' % (rel, ln + 1, m[ln] + 1 if m[ln] is not None else '-',
                                                           what, a_lines[ln].strip()[:50]))

    def moved_as(ln, shifts):
        """The line moved by one of the shifts, not left of column 0."""
        return any(x is not None and binfo[m[ln]][0] == max(0, info[ln][0] + x) for x in shifts)

    # (i) and (iv): every directive line
    for ln, (col, kind, dirs) in enumerate(info):
        if kind != 'dir' or m[ln] is None:
            continue
        s = shift(ln)
        if col > 0 and binfo[m[ln]][0] == 0:
            note('to-col-0', ln, '%d -> 0' % col)
        k = bisect.bisect_right(code_lines, ln)
        if k < len(code_lines):
            nxt = code_lines[k]
            bound = next_bound(after[ln], ln) if after[ln] else None
            if (bound is None or nxt < bound) and info[nxt][0] == col and m[nxt] is not None:
                if binfo[m[nxt]][0] != binfo[m[ln]][0]:
                    r = goes_on[ln]
                    if r is not None and r.alone and moved_as(ln, [shift(r.bounds[0])]):
                        # named exception: the line stays level with its {$IF}
                        note('with-its-if', ln, 'dir %d->%d, its if line %d moved %s' % (
                            col, binfo[m[ln]][0], r.bounds[0] + 1, shift(r.bounds[0])))
                        continue
                    note('level-lost', ln, 'dir %d->%d, code line %d %d->%d' % (
                        col, binfo[m[ln]][0], nxt + 1, info[nxt][0], binfo[m[nxt]][0]))

    # (ii): lines of outermost code-free regions
    for r in regions:
        if r.code:
            continue
        p = r.parent
        outer_free = True
        while p is not None:
            if not p.code:
                outer_free = False
                break
            p = p.parent
        if not outer_free:
            continue
        o = r.bounds[0]
        if m[o] is None:
            continue
        for ln in range(o + 1, r.bounds[-1] + 1):
            if info[ln][1] not in ('dir', 'comment') or m[ln] is None:
                continue
            if not moved_as(ln, [shift(o)]):
                # comment lines follow the comment rule: counted apart
                note('free-offset' if info[ln][1] == 'dir' else 'free-comment', ln, 'offset %d -> %d' % (
                    info[ln][0] - info[o][0], binfo[m[ln]][0] - binfo[m[o]][0]))

    # (iii): directive lines inside a region moved by no shift of that region
    own_shifts = {}
    for ln, (col, kind, dirs) in enumerate(info):
        if kind != 'dir' or m[ln] is None:
            continue
        s = shift(ln)
        if not s:
            continue
        # the region the line is inside: the one open before it, or, when
        # the line opens a region, the one around it
        r = before[ln]
        if r is None:
            continue
        ok = own_shifts.get(id(r))
        if ok is None:
            lo, hi = r.bounds[0], r.bounds[-1]
            ok = {shift(lo)}
            a_ = bisect.bisect_right(code_lines, lo - 1)
            b_ = bisect.bisect_right(code_lines, hi)
            for c in code_lines[a_:b_]:
                ok.add(shift(c))
            own_shifts[id(r)] = ok
        # the code line it guards lies in its own branch, whatever region
        k = bisect.bisect_right(code_lines, ln)
        guarded = set()
        if k < len(code_lines):
            nxt = code_lines[k]
            bound = next_bound(after[ln], ln) if after[ln] else None
            if (bound is None or nxt < bound) and info[nxt][0] == col:
                guarded.add(shift(nxt))
        if not moved_as(ln, ok | guarded):
            note('outside', ln, 'moved %+d' % s)


def main(argv):
    tabw = 2
    limit = 0
    args = []
    i = 0
    while i < len(argv):
        if argv[i] == '--tab-width':
            tabw = int(argv[i + 1])
            i += 2
        elif argv[i] == '--samples':
            limit = int(argv[i + 1])
            i += 2
        else:
            args.append(argv[i])
            i += 1
    if len(args) < 2 or len(args) % 2:
        print(__doc__)
        return 2
    keys = ['level-lost', 'with-its-if', 'free-offset', 'free-comment', 'outside', 'to-col-0']
    rows = []
    for p in range(0, len(args), 2):
        src, out = args[p], args[p + 1]
        counts = {k: 0 for k in keys}
        samples = {k: [] for k in keys}
        samples['limit'] = limit
        files = 0
        for root, _, names in os.walk(src):
            for name in sorted(names):
                if not name.lower().endswith(EXTS):
                    continue
                s = os.path.join(root, name)
                rel = os.path.relpath(s, src)
                o = os.path.join(out, rel)
                if not os.path.isfile(o):
                    continue
                files += 1
                measure(s, o, tabw, counts, samples, rel)
        rows.append((out, files, counts))
        if limit:
            for k in keys:
                for line in samples[k]:
                    print('%-12s %s' % (k, line))
    print('%-28s %5s %10s %11s %11s %12s %7s %8s' % ('output', 'files', 'level-lost', 'with-its-if', 'free-offset',
                                                       'free-comment', 'outside', 'to-col-0'))
    for out, files, c in rows:
        print('%-28s %5d %10d %11d %11d %12d %7d %8d' % (out[-28:], files, c['level-lost'], c['with-its-if'],
                                                          c['free-offset'], c['free-comment'], c['outside'],
                                                          c['to-col-0']))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
