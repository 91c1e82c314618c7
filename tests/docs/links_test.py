#!/usr/bin/env python3
"""Every link and image of README.md and docs/*.md leads somewhere: a file of
the tree (an image a file that is there), and a #part a heading of that page.
Addresses on the web are left alone (the tests run without a network).

    links_test.py ROOT     checks ROOT's README.md and docs/*.md
"""
import pathlib
import re
import sys
import tempfile

LINK = re.compile(r'(!?)\[((?:[^\[\]]|\[[^\]]*\])*)\]\(\s*<?([^)\s>]*)>?(?:\s+"[^"]*")?\s*\)')
REFERENCE = re.compile(r'^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+.*)?$', re.M)
FENCE = re.compile(r'^(```|~~~).*?^\1[^\n]*$', re.M | re.S)
CODE = re.compile(r'(`+)(?:(?!\1).)+?\1', re.S)
HEADING = re.compile(r'^#{1,6}\s+(.*?)\s*#*\s*$', re.M)


def unfenced(text):
    """The text with its code blocks blanked, lines kept."""
    return FENCE.sub(lambda m: '\n' * m.group(0).count('\n'), text)


def prose(text):
    """The text with its code blocks and code spans blanked, lines kept."""
    return CODE.sub(lambda m: ' ' * len(m.group(0)), unfenced(text))


def anchors(text):
    """The #parts a page's headings give, as the usual Markdown renderers
    make them: lower case, punctuation dropped, blanks as hyphens, a number
    after a repeated one."""
    seen = {}
    out = set()
    for heading in HEADING.findall(unfenced(text)):
        heading = re.sub(r'!?\[([^\]]*)\]\([^)]*\)', r'\1', heading)
        slug = re.sub(r'[^\w\- ]', '', heading.replace('`', '').lower()).replace(' ', '-')
        n = seen.get(slug, 0)
        seen[slug] = n + 1
        out.add(slug if n == 0 else f'{slug}-{n}')
    return out


def faults(page, root):
    text = page.read_text(encoding='utf-8')
    body = prose(text)
    found = [(m.start(), m.group(1) == '!', m.group(3)) for m in LINK.finditer(body)]
    found += [(m.start(1), False, m.group(1)) for m in REFERENCE.finditer(body)]
    out = []
    for at, image, target in sorted(found):
        line = body.count('\n', 0, at) + 1
        where = f'{page.relative_to(root)}:{line}: '
        if not target:
            out.append(where + 'an empty link')
            continue
        if re.match(r'[a-z][a-z0-9+.-]*:', target, re.I):
            continue
        path, _, part = target.partition('#')
        dest = (page.parent / path).resolve() if path else page.resolve()
        if root.resolve() not in dest.parents and dest != root.resolve():
            out.append(where + f'{target} leads out of the tree')
        elif not dest.exists():
            out.append(where + f'{target}: no such file')
        elif image and not dest.is_file():
            out.append(where + f'{target}: the image is not a file')
        elif part and dest.suffix == '.md' and part not in anchors(dest.read_text(encoding='utf-8')):
            out.append(where + f'{target}: no heading there makes #{part}')
    return out


def check(root):
    pages = [root / 'README.md'] + sorted((root / 'docs').glob('*.md'))
    return [f for page in pages if page.exists() for f in faults(page, root)]


def self_test():
    """The check itself finds what it should, and only that."""
    with tempfile.TemporaryDirectory() as scratch:
        root = pathlib.Path(scratch)
        (root / 'docs').mkdir()
        (root / 'docs' / 'a.png').write_bytes(b'')
        (root / 'docs' / 'b.md').write_text('# The `b` page\n\n## Once again\n\n## Once again\n')
        cases = [  # a line of README.md, and what the check says of it (None: nothing)
            ('[b](docs/b.md)', None),
            ('[b](docs/b.md#the-b-page) [b](docs/b.md#once-again-1)', None),
            ('![a](docs/a.png "the title")', None),
            ('[web](https://example.invalid/x) [mail](mailto:x@example.invalid)', None),
            ('`[code](nowhere.md)` and\n```\n[fenced](nowhere.md)\n```', None),
            ('[self](#top)\n# Top', None),
            ('[c](docs/c.md)', 'README.md:1: docs/c.md: no such file'),
            ('text\n![a](docs/a.jpg)', 'README.md:2: docs/a.jpg: no such file'),
            ('![d](docs)', 'README.md:1: docs: the image is not a file'),
            ('[b](docs/b.md#missing)', 'README.md:1: docs/b.md#missing: no heading there makes #missing'),
            ('[b](docs/b.md#once-again-2)', 'README.md:1: docs/b.md#once-again-2: no heading there makes #once-again-2'),
            ('[up](../elsewhere.md)', 'README.md:1: ../elsewhere.md leads out of the tree'),
            ('[none]()', 'README.md:1: an empty link'),
            ('[ref]: docs/gone.md', 'README.md:1: docs/gone.md: no such file'),
        ]
        wrong = []
        for line, expected in cases:
            (root / 'README.md').write_text(line + '\n')
            got = check(root)
            if got != ([expected] if expected else []):
                wrong.append(f'{line!r}: {got}, not {expected}')
        return wrong


def main():
    if len(sys.argv) != 2:
        print('usage: links_test.py ROOT', file=sys.stderr)
        return 2
    wrong = self_test()
    for w in wrong:
        print('the link check itself is wrong:', w)
    found = check(pathlib.Path(sys.argv[1]))
    for f in found:
        print(f)
    if wrong or found:
        return 1
    print('links: ok')
    return 0


if __name__ == '__main__':
    sys.exit(main())
