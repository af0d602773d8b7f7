#!/usr/bin/env python3
"""Writes cmake/QvUnityGroups.cmake: which sources of each library share a unity translation unit.

Sources of one unit must not define one name twice in their anonymous namespaces or as file-level
statics (two files each with a kRunError would no longer compile together), nor one macro twice.
This script reads the names each source defines there and packs the sources of each library into
units of at most --size files that share none. A source the list does not name (a new file) builds
on its own, so a new file never breaks a unit; run the script again to take it in:
    tools/unitygroups.py [--build build] [--size 8]
The libraries' sources come from build/unity/<library>.sources, written at configure time.
"""
import argparse
import glob
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def strip(text):
    text = re.sub(r'//[^\n]*', '', text)
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    text = re.sub(r"'(\\.|[^'\\])'", "''", text)
    return re.sub(r'"(\\.|[^"\\\n])*"', '""', text)


def local_names(path):
    """Names a source defines in anonymous namespaces or as file-level statics, and its macros."""
    text = strip(open(path, encoding='utf-8').read())
    names = set(re.findall(r'^\s*#\s*define\s+(\w+)', text, flags=re.M))
    text = re.sub(r'^\s*#[^\n]*', '', text, flags=re.M)
    stack = []
    last = 0
    for m in re.finditer(r'[{};]', text):
        seg = text[last:m.start()].strip()
        last = m.end()
        in_anon = 'anon' in stack and all(k in ('anon', 'ns') for k in stack)
        at_file = all(k == 'ns' for k in stack)
        local = in_anon or (at_file and re.match(r'(static|inline)\b', seg) is not None)
        if m.group() == '{':
            if re.search(r'\bnamespace\s*$', seg):
                stack.append('anon')
                continue
            if re.search(r'\bnamespace\s+[\w:]+\s*$', seg):
                stack.append('ns')
                continue
            stack.append('other')
        elif m.group() == '}':
            if stack:
                stack.pop()
            continue
        if not local or not seg or seg.startswith('using namespace'):
            continue
        t = re.match(r'(?:template\s*<.*>\s*)?(?:class|struct|union|enum(?:\s+class)?)\s+(\w+)', seg, flags=re.S)
        if t:
            names.add(t.group(1))
            if m.group() == '{' and seg.startswith('enum'):
                # the enumerators are names of the namespace too
                body = text[m.end():text.find('}', m.end())]
                names.update(re.findall(r'(\w+)\s*(?:=[^,]*)?(?:,|$)', body))
            continue
        u = re.match(r'using\s+(\w+)\s*=', seg)
        if u:
            names.add(u.group(1))
            continue
        head = seg.split('=')[0]
        f = re.search(r'(\w+)\s*\(', head)
        if f and not re.search(r'\b(return|if|while|for|switch)\s*\(', head):
            names.add(f.group(1))
            continue
        v = re.search(r'(\w+)\s*(\[[^\]]*\])*\s*(\{.*\})?$', head, flags=re.S)
        if v:
            names.add(v.group(1))
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--build', default=os.path.join(ROOT, 'build'))
    parser.add_argument('--size', type=int, default=8)
    args = parser.parse_args()
    lines = []
    for listing in sorted(glob.glob(os.path.join(args.build, 'unity', '*.sources'))):
        library = os.path.basename(listing)[:-len('.sources')]
        sources = [s for s in open(listing).read().split() if s]
        groups = []  # [names, files]
        for src in sources:
            names = local_names(os.path.join(ROOT, src))
            for group in groups:
                if len(group[1]) < args.size and not (group[0] & names):
                    group[0] |= names
                    group[1].append(src)
                    break
            else:
                groups.append([set(names), [src]])
        lines.append(f'  # {library}')
        for n, group in enumerate(groups):
            if len(group[1]) > 1:
                lines.extend(f'  {src} {n}' for src in group[1])
    out = os.path.join(ROOT, 'cmake', 'QvUnityGroups.cmake')
    with open(out, 'w', encoding='utf-8') as f:
        f.write('# Written by tools/unitygroups.py: the sources of a library that share a unity translation\n'
                '# unit (pairs of source and unit number). A source not named here builds on its own.\n'
                'set(QV_UNITY_GROUPS\n' + '\n'.join(lines) + ')\n')
    print(out)


if __name__ == '__main__':
    main()
