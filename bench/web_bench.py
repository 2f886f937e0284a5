#!/usr/bin/python3
"""The editor in a web page, measured in headless Chromium from a local static server.

Usage: web_bench.py WEB_BUILD WEB_REDRAW_PROBE SOURCE_DIR [ROUNDS]

- web-first-frame-ms: from the start of the page's navigation to the first picture drawn in the
  canvas, the median of ROUNDS loads with the browser's cache disabled (everything fetched anew).
- web-transfer-gzip-kB: what the page loads (the browser's own list of the page and its
  resources), each file gzip-compressed (level 9, as a server compressing its answers would),
  summed.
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
    with BrowserSession(web, "web-bench-") as (driver, base, scratch):
        run = os.path.join(scratch, "run")
        os.makedirs(run)
        for name in ["small.bit", "pieces.bit", "bigfont.fon"]:
            shutil.copy(os.path.join(source, "data", name), run)
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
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

        total = 0
        for name in sorted(loaded):
            path = os.path.join(web, name)
            if not os.path.isfile(path):
                sys.exit("web_bench: the page loaded %s, which the build does not have" % name)
            with open(path, "rb") as f:
                total += len(gzip.compress(f.read(), 9))
        ms = statistics.median(first)
        ratio = statistics.median(desktop) / statistics.median(page)
        print("web-first-frame-ms: %.1f (median of %d loads, no cache; goal < 500)" % (ms, rounds))
        print("web-transfer-gzip-kB: %.1f (%s; goal < 400)" % (total / 1000, ", ".join(
            sorted(loaded))))
        print("web-frame-vs-desktop: %.2f (desktop %.3f ms / page %.3f ms per full redraw; "
              "goal >= 0.3)" % (ratio, statistics.median(desktop), statistics.median(page)))
        goals = os.environ.get("BENCH_GOALS")
        if goals:
            with open(goals, "a") as f:
                f.write("web-first-frame-ms %.1f < 500\n" % ms)
                f.write("web-transfer-gzip-kB %.1f < 400\n" % (total / 1000))
                f.write("web-frame-vs-desktop %.2f >= 0.3\n" % ratio)


if __name__ == "__main__":
    main()
