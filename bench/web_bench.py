#!/usr/bin/python3
"""The editor in a web page, measured in headless Chromium from a local static server.

Usage: web_bench.py WEB_BUILD WEB_REDRAW_PROBE SOURCE_DIR [ROUNDS]

- web-first-frame-ms: from the start of the page's navigation to the first picture drawn in the
  canvas, the median of ROUNDS loads with the browser's cache disabled (everything fetched anew).
- web-first-frame-slow-ms: the same over a link throttled by Chromium's network emulation to
  4 Mbit/s with 100 ms latency.
- web-transfer-gzip-kB: what the page loads up to its first picture (the browser's own list of
  the page and its resources), each file gzip-compressed (level 9, as a server compressing its
  answers would), summed.
- web-print-module-gzip-kB: what the page loads on its first print save (the print module and
  its outline files), likewise.
- web-print-save-first-ms, web-print-save-ms: from the Enter of a PDF save to its download, the
  first in a fresh page (the print module loaded on the way), then the median of ROUNDS more.
- web-frame-vs-desktop: one full redraw of board and menu (the same function in both) timed in
  the desktop build (WEB_REDRAW_PROBE, the editor under the headless host) and in the page,
  alternately ROUNDS times in this one run; the ratio of the medians, desktop over page (1.0
  means the page is as fast).
"""

import gzip
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "web"))
from browser import BrowserSession  # noqa: E402

REDRAWS = 200


def WaitFor(driver, script, what):
    deadline = time.time() + 60
    while time.time() < deadline:
        value = driver.execute_script(script)
        if value:
            return value
        time.sleep(0.01)
    sys.exit("web_bench: the page never got there: " + what)


def main():
    build, probe, source = (os.path.abspath(a) for a in sys.argv[1:4])
    web = os.path.join(build, "site")  # the page's own folder
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 7
    # The server compresses its answers with gzip, as a web site's does.
    with BrowserSession(web, "web-bench-", compress=True) as (driver, base, scratch):
        run = os.path.join(scratch, "run")
        os.makedirs(run)
        for name in ["small.bit", "pieces.bit", "bigfont.fon"]:
            shutil.copy(os.path.join(source, "data", name), run)
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        # Everything from the server, through the page's network (which the link's emulation
        # throttles), none from the service worker's copies.
        driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
        url = base + "index.html"

        first, loaded = [], set()
        page, desktop = [], []
        for _ in range(rounds):
            driver.get(url)
            first.append(WaitFor(driver, "var s = window.diagedit; return s && s.firstFrameMs > 0 "
                                 "&& s.state === 'laeuft' && s.firstFrameMs", "the first frame"))
            names = driver.execute_script(
                "return [location.pathname].concat(performance.getEntriesByType('resource')"
                ".map(function (e) { return new URL(e.name).pathname; }))")
            loaded.update(n.lstrip("/") for n in names)
            WaitFor(driver, "return window.diagedit.idle()", "the editor idle")
            page.append(driver.execute_script("return window.diagedit.timeRedraws(%d)" % REDRAWS))
            out = subprocess.run([probe, str(REDRAWS)], cwd=run, capture_output=True, text=True,
                                 timeout=120, check=True)
            desktop.append(float(out.stdout))

        def Gzip(names):
            total = 0
            for name in sorted(names):
                path = os.path.join(web, name)
                if not os.path.isfile(path):
                    sys.exit("web_bench: the page loaded %s, which the build does not have" % name)
                with open(path, "rb") as f:
                    total += len(gzip.compress(f.read(), 9))
            return total / 1000

        total = Gzip(loaded)
        # The print module: a save's Enter to its download, the first loading the module.
        print_names = ["diagprint.js", "diagprint.wasm", "pieces.vec", "chars.vec",
                       "caption.vec"]
        printing = os.path.isfile(os.path.join(web, "diagprint.wasm"))
        saves = []
        if printing:
            driver.get(url)
            WaitFor(driver, "return window.diagedit && window.diagedit.state === 'laeuft' && "
                    "window.diagedit.idle()", "the editor idle")
            for k in range(rounds + 1):
                Press(driver, "p", alt=True)
                for ch in "b%d.pdf" % k:
                    Press(driver, ch)
                before = driver.execute_script("return window.diagedit.downloads.length")
                Press(driver, "Enter")
                WaitFor(driver, "return window.diagedit.downloads.length > %d" % before,
                        "the download")
                saves.append(driver.execute_script(
                    "return window.diagedit.downloadMs - window.diagedit.enterMs"))
            print_kb = Gzip(print_names)
        # The first frame over a slow link.
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 100, "downloadThroughput": 4e6 / 8,
            "uploadThroughput": 4e6 / 8})
        slow = []
        for _ in range(3):
            driver.get(url)
            slow.append(WaitFor(driver, "var s = window.diagedit; return s && s.firstFrameMs > 0 "
                                "&& s.state === 'laeuft' && s.firstFrameMs", "the first frame"))
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

        ms = statistics.median(first)
        slow_ms = statistics.median(slow)
        ratio = statistics.median(desktop) / statistics.median(page)
        lines = [("web-first-frame-ms", "%.1f" % ms, "< 200",
                  "median of %d loads, no cache" % rounds),
                 ("web-first-frame-slow-ms", "%.1f" % slow_ms, "< 1500",
                  "4 Mbit/s, 100 ms latency, median of 3 loads"),
                 ("web-transfer-gzip-kB", "%.1f" % total, "< 400", ", ".join(sorted(loaded))),
                 ("web-frame-vs-desktop", "%.2f" % ratio, ">= 0.3",
                  "desktop %.3f ms / page %.3f ms per full redraw" % (
                      statistics.median(desktop), statistics.median(page)))]
        if printing:
            lines += [("web-print-module-gzip-kB", "%.1f" % print_kb, "< 1500",
                       ", ".join(print_names)),
                      ("web-print-save-first-ms", "%.1f" % saves[0], "< 1000",
                       "a PDF save's Enter to its download, the print module loaded on the way"),
                      ("web-print-save-ms", "%.1f" % statistics.median(saves[1:]), "< 100",
                       "median of %d more" % rounds)]
        for name, value, goal, how in lines:
            print("%s: %s (%s; goal %s)" % (name, value, how, goal))
        goals = os.environ.get("BENCH_GOALS")
        if goals:
            with open(goals, "a") as f:
                for name, value, goal, _ in lines:
                    f.write("%s %s %s\n" % (name, value, goal))


def Press(driver, key, alt=False):
    """A key press through the DevTools input domain, as a keyboard gives it."""
    if key == "Enter":
        params = {"key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13, "text": "\r"}
    else:
        params = {"key": key, "code": ("Key" + key.upper()) if key.isalpha() else (
            "Period" if key == "." else "Digit" + key)}
        if not alt:
            params["text"] = key
    modifiers = 1 if alt else 0
    driver.execute_cdp_cmd("Input.dispatchKeyEvent", dict(params, type="keyDown",
                                                          modifiers=modifiers))
    driver.execute_cdp_cmd("Input.dispatchKeyEvent", dict(params, type="keyUp",
                                                          modifiers=modifiers))
    WaitFor(driver, "return window.diagedit.idle() || window.diagedit.state !== 'laeuft'",
            "the editor idle")


if __name__ == "__main__":
    main()
