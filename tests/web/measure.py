"""Figures of the web page, printed, never asserted: the size of the site's
files, the start-up time of each program in a headless browser (from the
navigation to the page to its first picture), and the share of the page's
main thread that a program left idle takes.

    measure.py SITE_DIR [PROGRAM ...]
"""

import os
import sys
import time

import devtools

IDLE_SECONDS = 10


def main():
    site = os.path.abspath(sys.argv[1])
    names = sys.argv[2:] or ["rove"]
    total = 0
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if os.path.isfile(path):
            size = os.path.getsize(path)
            total += size
            print(f"{name:16} {size:9,d} bytes")
    print(f"{'site':16} {total:9,d} bytes")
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
            before = metrics(page)
            time.sleep(IDLE_SECONDS)
            after = metrics(page)
            busy = after["TaskDuration"] - before["TaskDuration"]
            elapsed = after["Timestamp"] - before["Timestamp"]
            print(f"{name}: idle, the main thread is busy {100 * busy / elapsed:.1f} % of the time")
            page.call("Page.close")
    finally:
        browser.close()
        server.close()


def metrics(page):
    return {m["name"]: m["value"] for m in page.call("Performance.getMetrics")["metrics"]}


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main()
