"""Figures of the web page, printed, never asserted: the size of the site's
files, the start-up time of each program in a headless browser (from the
navigation to the page to its first picture), and the share of the page's
main thread that a program left idle takes.

    measure.py SITE_DIR [PROGRAM ...]   (all three by default)
"""

import gzip
import os
import sys
import time

import devtools

IDLE_SECONDS = 10


def main():
    site = os.path.abspath(sys.argv[1])
    names = sys.argv[2:] or ["fief", "limner", "rove"]
    total = packed_total = 0
    for folder, _, files in sorted(os.walk(site)):
        for name in sorted(files):
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                data = f.read()
            # what a server that compresses its answers sends
            packed = len(gzip.compress(data, 9))
            total += len(data)
            packed_total += packed
            print(f"{os.path.relpath(path, site):26} {len(data):9,d} bytes, {packed:9,d} gzipped")
    print(f"{'site':26} {total:9,d} bytes, {packed_total:9,d} gzipped")
    server = devtools.SiteServer(site)
    browser = devtools.Browser()
    try:
        for name in names:
            page = browser.open(server.url + f"?run={name}")
            page.wait_for("suitePage.quietPolls > 0", f"{name}'s first poll")
            timings = page.evaluate("suitePage.timings")
            print(f"{name}: runtime ready after {timings['ready']:.0f} ms, first picture after "
                  f"{timings['firstPicture']:.0f} ms")
            page.call("Performance.enable")
            before, cpu_before, wall_before = metrics(page), cpu_seconds(browser.process.pid), time.monotonic()
            time.sleep(IDLE_SECONDS)
            after, cpu_after, wall_after = metrics(page), cpu_seconds(browser.process.pid), time.monotonic()
            busy = after["TaskDuration"] - before["TaskDuration"]
            elapsed = after["Timestamp"] - before["Timestamp"]
            print(f"{name}: idle, the page's main thread is busy {100 * busy / elapsed:.1f} % of the time; "
                  f"all of the browser's processes take {100 * (cpu_after - cpu_before) / (wall_after - wall_before):.1f} "
                  f"% of one core")
            page.call("Page.close")
    finally:
        browser.close()
        server.close()


def cpu_seconds(root):
    """User and system time of a process and all its descendants."""
    ticks = os.sysconf("SC_CLK_TCK")
    parents, times = {}, {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            parents[int(entry)] = int(fields[1])
            times[int(entry)] = (int(fields[11]) + int(fields[12])) / ticks
    def descends(pid):
        while pid > 1:
            if pid == root:
                return True
            pid = parents.get(pid, 0)
        return False
    return sum(t for pid, t in times.items() if descends(pid))


def metrics(page):
    return {m["name"]: m["value"] for m in page.call("Performance.getMetrics")["metrics"]}


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main()
