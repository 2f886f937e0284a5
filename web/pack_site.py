#!/usr/bin/python3
"""Finishes the page's folder after the program is linked.

Usage: pack_site.py SITE SW_TEMPLATE DATA_FILE... [-- PRINT_DATA_FILE...]

Writes SITE/embedded.js, the program (diagedit.wasm) and the data files as base64 in one script,
which the page loads in place of fetching them when it was opened from the disk (a browser
refuses fetch there but runs scripts), with the print module (diagprint.wasm) and its outline
files likewise in SITE/embedded-print.js, and SITE/sw.js, the service worker from SW_TEMPLATE with
the list of the page's files and a version made of their contents put in.
"""

import base64
import hashlib
import json
import os
import sys

site, template = sys.argv[1], sys.argv[2]
rest = sys.argv[3:]
data = rest[:rest.index("--")] if "--" in rest else rest
print_data = rest[rest.index("--") + 1:] if "--" in rest else []
printing = os.path.isfile(os.path.join(site, "diagprint.wasm")) and print_data


def Embedded(path, variable, names):
    lines = ["// Files for a page opened from the disk, as base64; written by pack_site.py.",
             "window.%s = {" % variable]
    for name in names:
        with open(os.path.join(site, name), "rb") as f:
            lines.append("  %s: '%s'," % (json.dumps(name), base64.b64encode(f.read()).decode()))
    lines.append("};")
    with open(os.path.join(site, path), "w") as f:
        f.write("\n".join(lines) + "\n")


Embedded("embedded.js", "diageditEmbedded", ["diagedit.wasm"] + data)
if printing:
    Embedded("embedded-print.js", "diagprintEmbedded", ["diagprint.wasm"] + print_data)
elif os.path.exists(os.path.join(site, "embedded-print.js")):
    os.remove(os.path.join(site, "embedded-print.js"))

files = ["./", "index.html", "page.js", "diagedit.js", "diagedit.wasm", "manifest.webmanifest",
         "icon-128.png", "icon-256.png"] + data
if printing:
    files += ["diagprint.js", "diagprint.wasm"] + print_data
digest = hashlib.sha256()
for name in files[1:]:
    with open(os.path.join(site, name), "rb") as f:
        digest.update(name.encode() + b"\0" + f.read())
with open(template) as f:
    worker = f.read()
worker = worker.replace("@VERSION@", digest.hexdigest()[:16]).replace(
    "@FILES@", json.dumps(files))
with open(os.path.join(site, "sw.js"), "w") as f:
    f.write(worker)
