#!/usr/bin/env python3
"""The README's Credits name every npm package the web page ships: each one
package-lock.json installs (the page's own and what they bring along), since
the site copies them all into its lib/.

    credits_test.py ROOT     checks ROOT's README.md against host/web/package-lock.json
"""
import json
import pathlib
import re
import sys


def credits(readme):
    """The text of the README's Credits section, up to the next heading."""
    match = re.search(r'^## Credits\s*$(.*?)(?=^#{1,2} |\Z)', readme, re.M | re.S)
    return match.group(1) if match else ''


def shipped(lock):
    """The names of the packages the lock installs."""
    return sorted(path.split('node_modules/')[-1] for path in lock['packages'] if path)


def main(root):
    root = pathlib.Path(root)
    text = ' '.join(credits((root / 'README.md').read_text(encoding='utf-8')).split())
    lock = json.loads((root / 'host/web/package-lock.json').read_text(encoding='utf-8'))
    if not text:
        print('README.md has no Credits section')
        return 1
    missing = [name for name in shipped(lock) if not re.search(r'(?<![\w@/.-])' + re.escape(name) + r'(?![\w/-])', text)]
    for name in missing:
        print(f'README.md: the Credits do not name {name}, which the page ships')
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
