"""The web page's test and benchmark support: a plain static server for a folder, on a free
local port, and Debian's Chromium headless through chromedriver, with a fresh profile and a
download folder."""

import contextlib
import functools
import gzip
import io
import http.server
import os
import shutil
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class GzipHandler(QuietHandler):
    """Answers with the file compressed by gzip where the browser takes it, as a web server
    configured to compress does."""

    def send_head(self):
        path = self.translate_path(self.path)
        if (os.path.isfile(path) and "gzip" in self.headers.get("Accept-Encoding", "")):
            with open(path, "rb") as f:
                self.body = gzip.compress(f.read(), 6)
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(self.body)))
            self.end_headers()
            return io.BytesIO(self.body)
        return super().send_head()


def Serve(folder, handler=None):
    """Serves the folder (through handler, a request handler factory, when given)."""
    handler = handler or functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def StartBrowser(profile, downloads, capabilities=None):
    """Chromium with the profile and the download folder, and chromedriver's capabilities given
    (a performance log, to see the browser's own questions)."""
    options = webdriver.ChromeOptions()
    for name, value in (capabilities or {}).items():
        options.set_capability(name, value)
    options.binary_location = "/usr/bin/chromium"
    for arg in ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-quic",
                "--user-data-dir=" + profile, "--window-size=1000,800"]:
        options.add_argument(arg)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    # Downloads go to the folder without a question, the second and later ones of a page too
    # (a user's browser asks once whether the page may download several files).
    options.add_experimental_option("prefs", {
        "download.default_directory": downloads, "download.prompt_for_download": False,
        "profile.default_content_setting_values.automatic_downloads": 1})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": downloads})
    # A headless browser has no window that the system gives the focus to; some versions then
    # never count the page as focused, and the clipboard refuses a page that is not. The page is
    # treated as focused, as the window of a user who clicks its buttons is.
    driver.execute_cdp_cmd("Emulation.setFocusEmulationEnabled", {"enabled": True})
    return driver


@contextlib.contextmanager
def BrowserSession(folder, prefix, compress=False):
    """Serves the folder (compressed with gzip when compress is true) and starts Chromium, with
    a scratch folder for the profile and the downloads (scratch/downloads); yields the driver,
    the served address (ending in "/") and the scratch folder, and ends all three afterwards."""
    scratch = tempfile.mkdtemp(prefix=prefix)
    server = Serve(folder, functools.partial(GzipHandler, directory=folder) if compress else None)
    driver = None
    try:
        downloads = os.path.join(scratch, "downloads")
        os.makedirs(downloads)
        driver = StartBrowser(os.path.join(scratch, "profile"), downloads)
        yield driver, "http://127.0.0.1:%d/" % server.server_address[1], scratch
    finally:
        if driver is not None:
            driver.quit()
        server.shutdown()
        shutil.rmtree(scratch, ignore_errors=True)
