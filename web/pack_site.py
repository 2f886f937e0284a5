#!/usr/bin/python3
"""Finishes the page's folder after the program is linked.

Usage: pack_site.py SITE SW_TEMPLATE DATA_FILE...

Writes SITE/embedded.js, the program (diagedit.wasm) and the data files as base64 in one script,
which the page loads in place of fetching them when it was opened from the disk (a browser
refuses fetch there but runs scripts), and SITE/sw.js, the service worker from SW_TEMPLATE with
the list of the page's files and a version made of their contents put in.
"""

import base64
import hashlib
import json
import os
import sys

site, template = sys.argv[1], sys.argv[2]
data = sys.argv[3:]

embedded = ["// The program and the data files for a page opened from the disk; written by",
            "// pack_site.py.", "window.diageditEmbedded = {"]
for name in ["diagedit.wasm"] + data:
    with open(os.path.join(site, name), "rb") as f:
        embedded.append("  %s: '%s'," % (json.dumps(name), base64.b64encode(f.read()).decode()))
embedded.append("};")
with open(os.path.join(site, "embedded.js"), "w") as f:
    f.write("\n".join(embedded) + "\n")

files = ["./", "index.html", "page.js", "diagedit.js", "diagedit.wasm", "manifest.webmanifest",
         "icon-128.png", "icon-256.png"] + data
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
