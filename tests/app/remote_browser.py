#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
"""The remote view's page in a real browser: headless Chromium driven through chromedriver's
WebDriver HTTP API, from the standard library alone.

remote_browser.py PORT TOKEN READY_FILE MARK_TEXT
  Opens http://127.0.0.1:PORT/?token=TOKEN while the program records: the whole curve comes
  first and more points arrive; a page with a wrong token is refused when it asks to pause;
  READY_FILE is written, and the mark MARK_TEXT that the window makes then must appear on
  the page; Stop clicked on the page stops the run, noted as the mark "remote: stop".
Every wait is bounded; a failure says which step and ends with status 1.
"""
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

ELEMENT = "element-6066-11e4-a52f-4d6f6e4e6f62"


def fail(text):
    print("FAIL: " + text, file=sys.stderr)
    sys.exit(1)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Driver:
    def __init__(self, profile):
        self.port = free_port()
        self.process = subprocess.Popen(
            [shutil.which("chromedriver") or "/usr/bin/chromedriver", "--port=%d" % self.port],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = "http://127.0.0.1:%d" % self.port
        until(20, lambda: self.up(), "chromedriver did not start")
        args = ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                "--disable-dev-shm-usage", "--user-data-dir=" + profile,
                # A phone's screen.
                "--window-size=412,860"]
        answer = self.call("POST", "/session", {"capabilities": {"alwaysMatch": {
            "goog:chromeOptions": {"binary": shutil.which("chromium") or "/usr/bin/chromium",
                                   "args": args}}}})
        self.session = answer["sessionId"]

    def up(self):
        try:
            self.call("GET", "/status")
            return True
        except (urllib.error.URLError, ConnectionError):
            return False

    def call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=60) as reply:
            return json.loads(reply.read())["value"]

    def s(self, path):
        return "/session/%s%s" % (self.session, path)

    def open(self, address):
        self.call("POST", self.s("/url"), {"url": address})

    def script(self, text):
        return self.call("POST", self.s("/execute/sync"), {"script": text, "args": []})

    def text(self, element_id):
        return self.script("const e = document.getElementById(%s); return e ? e.textContent : null;"
                           % json.dumps(element_id))

    def click(self, css):
        found = self.call("POST", self.s("/element"), {"using": "css selector", "value": css})
        element = found.get(ELEMENT) or next(iter(found.values()))
        self.call("POST", self.s("/element/%s/click" % element), {})

    def quit(self):
        try:
            self.call("DELETE", self.s(""))
        finally:
            self.process.terminate()
            self.process.wait(timeout=20)


def until(seconds, check, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if check():
            return
        time.sleep(0.1)
    fail(what)


def main():
    port, token, ready, mark = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
    page = "http://127.0.0.1:%s/" % port
    # As a script sees it: the recording under way with some points (after the membrane).
    def points():
        with urllib.request.urlopen(page + "api/status", timeout=10) as reply:
            return json.loads(reply.read())["points"]
    until(30, lambda: points() >= 10, "the recording has fewer than 10 points")
    profile = tempfile.mkdtemp(prefix="kestrom-chromium-")
    driver = Driver(profile)
    try:
        # Refused: a page with a wrong token may watch on 127.0.0.1, but not pause the run.
        driver.open(page + "?token=" + "0" * 32)
        until(20, lambda: driver.text("state") == "recording", "the page did not show the recording")
        until(10, lambda: driver.script("return !document.getElementById('control').hidden"),
              "the control buttons are hidden though control is allowed")
        driver.click("#pause")
        until(10, lambda: driver.text("control-answer") == "Refused (401)",
              "Pause with a wrong token was not refused: %r" % driver.text("control-answer"))

        driver.open(page + "?token=" + token)
        until(20, lambda: driver.text("connection") == "Live", "the page did not connect: %r"
              % driver.text("connection"))
        # The first message is the whole curve at once.
        until(10, lambda: int(driver.text("count")) > 0, "the page got no points")
        first = int(driver.text("count"))
        if first < 10:
            fail("the page opened mid-run with %d points, not the whole curve" % first)
        until(10, lambda: int(driver.text("count")) >= first + 5, "no new points reached the page")
        if driver.text("state") != "recording":
            fail("the run is %r after a refused Pause" % driver.text("state"))
        # The curve is drawn: the canvas has pixels of the curve's colour.
        drawn = driver.script("""
            const c = document.getElementById('plot');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let n = 0;
            for (let i = 0; i < d.length; i += 4) if (d[i] < 40 && d[i + 1] < 40 && d[i + 2] > 150) n++;
            return n;""")
        if drawn < 10:
            fail("the canvas shows no curve (%d pixels of its colour)" % drawn)

        with open(ready, "w") as f:
            f.write("ready\n")
        until(20, lambda: mark in (driver.text("marks") or ""),
              "the window's mark did not appear on the page: %r" % driver.text("marks"))

        driver.click("#stop")
        until(20, lambda: driver.text("state") == "stopped", "Stop on the page did not stop the run")
        until(10, lambda: "remote: stop" in (driver.text("marks") or ""),
              "the page's Stop is not noted as a mark: %r" % driver.text("marks"))
        count = int(driver.text("count"))
        time.sleep(0.5)
        if int(driver.text("count")) != count:
            fail("points still arrive after Stop")
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
    print("page ok")


if __name__ == "__main__":
    main()
