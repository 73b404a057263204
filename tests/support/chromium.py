"""Debian's headless Chromium driven through the DevTools protocol, with python3-websockets.

One browser per run: start() launches it on a fresh profile and gives a Browser; page() opens a
tab whose console errors, uncaught exceptions and network requests are recorded.
"""

import asyncio
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time

import websockets

# How long a load or a call may take before the browser counts as hung: only a hang waits this
# long, and a machine loaded many times over its cores takes well over a minute to load a large
# page.
HUNG = 300


class NoBrowser(Exception):
    """Chromium is absent or would not start here."""


def find_chromium():
    for name in (os.environ.get("TALLOWIN_CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name:
            found = shutil.which(name)
            if found:
                return found
    return None


class Page:
    def __init__(self, browser, target, session):
        self._browser = browser
        self._target = target
        self._session = session
        self.errors = []
        self.requests = []
        self._load = None

    async def send(self, method, **params):
        return await self._browser.send(method, params, self._session)

    def _event(self, method, params):
        if method == "Runtime.exceptionThrown":
            d = params["exceptionDetails"]
            self.errors.append(d.get("exception", {}).get("description") or d.get("text"))
        elif method == "Runtime.consoleAPICalled" and params["type"] in ("error", "assert"):
            self.errors.append(" ".join(str(a.get("value", a.get("description"))) for a in params["args"]))
        elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
            self.errors.append(params["entry"]["text"])
        elif method == "Network.requestWillBeSent":
            self.requests.append(params["request"]["url"])
        elif method == "Page.loadEventFired" and self._load and not self._load.done():
            self._load.set_result(True)

    async def open(self, url):
        """Navigates and waits for the load event."""
        self._load = asyncio.get_running_loop().create_future()
        await self.send("Page.navigate", url=url)
        await asyncio.wait_for(self._load, HUNG)

    async def reload(self):
        self._load = asyncio.get_running_loop().create_future()
        await self.send("Page.reload")
        await asyncio.wait_for(self._load, HUNG)

    async def close(self):
        await self._browser.send("Target.closeTarget", {"targetId": self._target})
        self._browser._pages.pop(self._session, None)

    async def eval(self, expression):
        """The value of a script expression; an exception in it raises."""
        r = await self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError("%s: %s" % (expression, r["exceptionDetails"]))
        return r["result"].get("value")

    async def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            await self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    async def click_element(self, selector):
        box = await self.eval(
            "(function(){var e=document.querySelector(%s);e.scrollIntoView({block:'center'});"
            "var r=e.getBoundingClientRect();return [r.left+r.width/2,r.top+r.height/2];})()" % json.dumps(selector))
        await self.click(box[0], box[1])

    async def key(self, key, code=None, vk=0):
        for kind in ("rawKeyDown", "keyUp"):
            await self.send("Input.dispatchKeyEvent", type=kind, key=key, code=code or key,
                            windowsVirtualKeyCode=vk)

    async def type_text(self, text):
        await self.send("Input.insertText", text=text)

    async def screenshot(self, path):
        shot = await self.send("Page.captureScreenshot", format="png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    async def set_dark(self, dark):
        await self.send("Emulation.setEmulatedMedia",
                        features=[{"name": "prefers-color-scheme", "value": "dark" if dark else "light"}])


class Browser:
    def __init__(self, process, profile, ws):
        self._process = process
        self._profile = profile
        self._ws = ws
        self._next = 0
        self._waiting = {}
        self._pages = {}
        self._reader = asyncio.ensure_future(self._read())

    async def _read(self):
        async for message in self._ws:
            m = json.loads(message)
            if "id" in m:
                f = self._waiting.pop(m["id"], None)
                if f and not f.done():
                    if "error" in m:
                        f.set_exception(RuntimeError(m["error"].get("message")))
                    else:
                        f.set_result(m.get("result", {}))
            elif m.get("sessionId") in self._pages:
                self._pages[m["sessionId"]]._event(m["method"], m.get("params", {}))

    async def send(self, method, params=None, session=None):
        self._next += 1
        message = {"id": self._next, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        f = asyncio.get_running_loop().create_future()
        self._waiting[self._next] = f
        await self._ws.send(json.dumps(message))
        return await asyncio.wait_for(f, HUNG)

    async def page(self, width=1400, height=900):
        target = await self.send("Target.createTarget", {"url": "about:blank"})
        attached = await self.send("Target.attachToTarget", {"targetId": target["targetId"], "flatten": True})
        page = Page(self, target["targetId"], attached["sessionId"])
        self._pages[attached["sessionId"]] = page
        for domain in ("Page", "Runtime", "Log", "Network"):
            await page.send(domain + ".enable")
        await page.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                        mobile=False)
        return page

    async def close(self):
        try:
            await asyncio.wait_for(self.send("Browser.close"), 5)
        except Exception:
            pass
        self._reader.cancel()
        try:
            self._process.wait(10)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        shutil.rmtree(self._profile, ignore_errors=True)


async def start():
    """Starts headless Chromium on a fresh profile; NoBrowser when it is absent or will not start."""
    exe = find_chromium()
    if not exe:
        raise NoBrowser("no chromium on PATH (Debian's package chromium; or set TALLOWIN_CHROMIUM)")
    profile = tempfile.mkdtemp(prefix="tallowin-chromium-")
    args = [exe, "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-quic", "--no-default-browser-check",
            "--user-data-dir=" + profile, "--remote-debugging-port=0", "about:blank"]
    # Chromium will not start as root with its sandbox; the project's users are not root.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    # Its log goes to a file: a pipe nobody reads would stall it once full.
    log = tempfile.TemporaryFile()
    process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=log)
    port_file = os.path.join(profile, "DevToolsActivePort")
    deadline = time.time() + 30
    while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
        if process.poll() is not None or time.time() > deadline:
            process.kill()
            process.wait()
            log.seek(0)
            err = log.read().decode(errors="replace")[-600:]
            shutil.rmtree(profile, ignore_errors=True)
            raise NoBrowser("chromium did not start: " + err.strip())
        await asyncio.sleep(0.05)
    with open(port_file) as f:
        port, path = f.read().split()[:2]
    ws = await websockets.connect("ws://127.0.0.1:%s%s" % (port, path), max_size=None)
    return Browser(process, profile, ws)
