"""Figures of the web page, printed, never asserted: the size of the site's
files, the start-up time of each program in a headless browser (from the
navigation to the page to its first picture), and what a program left idle
costs: the CPU time of the whole browser process tree (from /proc, by kind of
process) as a share of one core, and the presentations a second. Given a
second site (--baseline, a build to compare with, such as the last one on
main), both are measured in the same run, side by side, each in a browser of
its own, and the targets are checked against the baseline's figures.

    measure.py SITE_DIR [--baseline SITE_DIR] [--seconds N] [--size W H] [PROGRAM ...]

PROGRAM is fief, limner, rove or list (the program list alone); all of them
by default.
"""

import argparse
import gzip
import os
import time

import devtools

# program → (limit on CPU as a share of a core, given the baseline's share;
# limit on presentations a second, or None), as text for the table
TARGETS = {
    "fief": (lambda base: 0.4 * base if base is not None else None, 25, "≤ 0.4 × baseline, ≤ 25/s"),
    "limner": (lambda base: 5.0, None, "≤ 5 %, only on change"),
    "rove": (lambda base: 2.0, 0, "≤ 2 %, none idle"),
}


def site_sizes(site):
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


def process_kind(pid, root):
    """The browser's name for the kind of a process of its tree: browser,
    renderer, gpu-process, zygote, utility:network and the like."""
    if pid == root:
        return "browser"
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            # Chromium rewrites its children's command lines as one string.
            args = f.read().decode(errors="replace").replace("\0", " ").split()
    except OSError:
        return "gone"
    kind = next((a.split("=", 1)[1] for a in args if a.startswith("--type=")), "other")
    sub = next((a.split("=", 1)[1] for a in args if a.startswith("--utility-sub-type=")), "")
    if sub:
        kind += ":" + sub.split(".")[0]
    return kind


def tree_cpu(root):
    """CPU seconds (user and system) of root and every process below it, by kind."""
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
            # utime, stime, and the children's that were waited for
            times[int(entry)] = sum(int(x) for x in fields[11:15]) / ticks

    def descends(pid):
        while pid > 1:
            if pid == root:
                return True
            pid = parents.get(pid, 0)
        return False

    by_kind = {}
    for pid, t in times.items():
        if descends(pid):
            kind = process_kind(pid, root)
            by_kind[kind] = by_kind.get(kind, 0) + t
    return by_kind


def measure(site, name, seconds, size):
    """Start-up times, and the idle share of a core by kind and presentations
    a second of `name` on `site`, in a browser of its own."""
    server = devtools.SiteServer(site)
    browser = devtools.Browser()
    try:
        page = browser.open(server.url + ("" if name == "list" else f"?run={name}"))
        page.call("Emulation.setDeviceMetricsOverride", {"width": size[0], "height": size[1],
                                                         "deviceScaleFactor": 1, "mobile": False})
        timings = {}
        if name != "list":
            page.wait_for("suitePage.pictures > 0", f"{name}'s first picture")
            timings = page.evaluate("suitePage.timings")
        time.sleep(1)  # past the start-up's own work
        pictures = "suitePage.pictures"
        before, shown_before, wall_before = tree_cpu(browser.process.pid), page.evaluate(pictures), time.monotonic()
        time.sleep(seconds)
        after, shown_after, wall_after = tree_cpu(browser.process.pid), page.evaluate(pictures), time.monotonic()
        wall = wall_after - wall_before
        shares = {k: 100 * (after.get(k, 0) - before.get(k, 0)) / wall for k in set(after) | set(before)}
        return timings, shares, (shown_after - shown_before) / wall
    finally:
        browser.close()
        server.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("site")
    parser.add_argument("programs", nargs="*", default=["fief", "limner", "rove", "list"])
    parser.add_argument("--baseline", help="a site to measure beside SITE")
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--size", type=int, nargs=2, default=[1164, 873], metavar=("W", "H"),
                        help="the window, in CSS pixels (the picture fills its height at 4 : 3)")
    args = parser.parse_intermixed_args()
    sites = [("this build", os.path.abspath(args.site))]
    if args.baseline:
        sites.insert(0, ("baseline", os.path.abspath(args.baseline)))
    site_sizes(sites[-1][1])
    print(f"\nidle for {args.seconds:g} s in a {args.size[0]} × {args.size[1]} window, headless Chromium, "
          f"software compositing; CPU as % of one core")
    results = {}
    for name in args.programs:
        for label, site in sites:
            timings, shares, rate = measure(site, name, args.seconds, args.size)
            results[(label, name)] = (sum(shares.values()), rate)
            kinds = ", ".join(f"{k} {v:.1f}" for k, v in sorted(shares.items(), key=lambda kv: -kv[1]) if v >= 0.05)
            start = (f"; runtime ready after {timings['ready']:.0f} ms, first picture after "
                     f"{timings['firstPicture']:.0f} ms") if timings else ""
            print(f"{name:7} {label:10} {sum(shares.values()):5.1f} %  {rate:5.1f} presentations/s  ({kinds}){start}")
    print("\ntargets")
    for name in args.programs:
        if name not in TARGETS:
            continue
        cpu_limit, rate_limit, text = TARGETS[name]
        base = results.get(("baseline", name), (None, None))[0]
        cpu, rate = results[("this build", name)]
        limit = cpu_limit(base)
        met = [f"CPU {cpu:.1f} % against {limit:.1f} %: " + ("met" if cpu <= limit else
                                                            f"missed by {cpu - limit:.1f} points")
               if limit is not None else f"CPU {cpu:.1f} % (no baseline)"]
        if rate_limit is not None:
            # one presentation more or less at either end of the measured stretch
            met.append(f"{rate:.1f} presentations/s: " + ("met" if rate <= rate_limit + 1 / args.seconds else "missed"))
        print(f"{name:7} {text:28} {'; '.join(met)}")


if __name__ == "__main__":
    main()
