"""A desktop of its own for the program under test: an X server, a window manager, a
session bus with an unlocked keyring and the accessibility bus, in a throw-away home.

Every process it starts runs in a process group of its own, which it ends by that id
when the desktop closes, also after a failure or a timeout.
"""

import atexit
import ctypes
import os
import secrets
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

from gi.repository import Gio, GLib

# How long a piece of the desktop may take to come up on a busy machine.
START_SECONDS = 20
END_SECONDS = 5

# A session bus that starts nothing by itself: whatever runs on it, the desktop started.
SESSION_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

A11Y_BUS = ("org.a11y.Bus", "/org/a11y/bus")
PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _own_group():
    """In the started program: a process group of its own, ended with the test's process
    even when that is killed outright (as by a test runner's timeout)."""
    os.setsid()
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


# A test runner's timeout ends the test with SIGTERM: the desktop is closed on the way out.
signal.signal(signal.SIGTERM, lambda *_: sys.exit("ended by SIGTERM"))


def wait_until(condition, what, seconds=START_SECONDS, between=0.05):
    """Asks `condition` until it answers something true, which it returns."""
    deadline = time.monotonic() + seconds
    while True:
        answer = condition()
        if answer:
            return answer
        if time.monotonic() > deadline:
            raise TimeoutError(f"no {what} after {seconds} s")
        time.sleep(between)


class Desktop:
    def __init__(self, screen="1280x800", accessibility=True):
        self.screen = screen
        # Whether the desktop says, from the start, that assistive technologies run.
        self.accessibility = accessibility
        self.env = {}
        self._groups = []
        self._scratch = None
        self._bus = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *_):
        self.close()

    def _start(self):
        # Also on the way out after SIGTERM, which skips the tests' own cleanups.
        atexit.register(self.close)
        self._scratch = tempfile.mkdtemp(prefix="quillo-desktop-")
        home = self._folder("home")
        env = {
            k: v
            for k, v in os.environ.items()
            if k
            not in {
                "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                "AT_SPI_BUS_ADDRESS", "SESSION_MANAGER", "NO_AT_BRIDGE", "QT_ACCESSIBILITY",
                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP",
            }
        }
        env.update(
            HOME=home,
            XDG_RUNTIME_DIR=self._folder("runtime"),
            XDG_CONFIG_HOME=self._folder("home/.config"),
            XDG_DATA_HOME=self._folder("home/.local/share"),
            XDG_CACHE_HOME=self._folder("home/.cache"),
            QT_QPA_PLATFORM="xcb",
            # Settings live in memory: nothing asks for a dconf service on the bus.
            GSETTINGS_BACKEND="memory",
            QUILLO_TEST_KEYRING="private",
        )
        self.env = env

        env["XAUTHORITY"] = self._authority()
        number = self._read_line(
            ["Xvfb", "-displayfd", "{fd}", "-auth", env["XAUTHORITY"], "-nolisten", "tcp",
             "-screen", "0", f"{self.screen}x24"], "X server")
        env["DISPLAY"] = f":{number}"

        config = os.path.join(self._scratch, "session.conf")
        with open(config, "w") as f:
            f.write(SESSION_BUS_CONFIG.format(folder=self._scratch))
        env["DBUS_SESSION_BUS_ADDRESS"] = self._read_line(
            ["dbus-daemon", f"--config-file={config}", "--nofork", "--print-address={fd}"],
            "session bus")
        self._bus = Gio.DBusConnection.new_for_address_sync(
            env["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)

        # The keyring reads its new password from its input, as in scripts/with-secret-service.
        keyring = self.start(["gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"],
                             stdin=subprocess.PIPE)
        keyring.stdin.write(b"quillo-tests")
        keyring.stdin.close()
        wait_until(lambda: self.owned("org.freedesktop.secrets"), "Secret Service")

        flag = "1" if self.accessibility else "0"
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately",
                    f"--a11y={flag}", f"--screen-reader={flag}"])
        wait_until(lambda: self.owned(A11Y_BUS[0]), "accessibility bus")
        env["AT_SPI_BUS_ADDRESS"] = self._call(*A11Y_BUS, "org.a11y.Bus", "GetAddress", None, "(s)")[0]
        self.start(["/usr/libexec/at-spi2-registryd"])
        a11y = Gio.DBusConnection.new_for_address_sync(
            env["AT_SPI_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        wait_until(lambda: self.owned("org.a11y.atspi.Registry", a11y), "accessibility registry")
        a11y.close_sync(None)
        # Programs find the accessibility bus on the session bus, as on a real desktop.
        del env["AT_SPI_BUS_ADDRESS"]

        self.start(["openbox", "--sm-disable"])
        wait_until(lambda: self.run(["xdotool", "get_num_desktops"], check=False).returncode == 0,
                   "window manager")

        # This process is the screen reader: it reads the same desktop.
        os.environ.update({k: env[k] for k in ("DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS")})

    def _folder(self, name):
        path = os.path.join(self._scratch, name)
        os.makedirs(path, mode=0o700, exist_ok=True)
        return path

    def _authority(self):
        # One cookie for any display number, so the server can pick a free one.
        path = os.path.join(self._scratch, "Xauthority")
        name, cookie = b"MIT-MAGIC-COOKIE-1", secrets.token_bytes(16)
        wild = 0xFFFF
        with open(path, "wb") as f:
            f.write(struct.pack(">H", wild))
            for field in (b"", b"", name, cookie):
                f.write(struct.pack(">H", len(field)) + field)
        return path

    def _read_line(self, command, what):
        """Starts a program that writes one line to the given descriptor once it is ready."""
        read_end, write_end = os.pipe()
        try:
            self.start([a.format(fd=write_end) for a in command], pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            line = b""
            deadline = time.monotonic() + START_SECONDS
            while not line.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    raise TimeoutError(f"no {what} after {START_SECONDS} s")
                chunk = os.read(read_end, 256)
                if not chunk:
                    raise RuntimeError(f"the {what} ended at start")
                line += chunk
            return line.decode().strip()
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)

    def start(self, command, **options):
        """Starts a program on this desktop, in a process group of its own."""
        # The desktop's own chatter stays out of the test's output; the program's does not.
        options.setdefault("stdout", subprocess.DEVNULL)
        options.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(command, env=options.pop("env", self.env), preexec_fn=_own_group, **options)
        self._groups.append(process)
        return process

    def run(self, command, check=True):
        return subprocess.run(command, env=self.env, check=check, capture_output=True, text=True,
                              timeout=START_SECONDS)

    def end(self, process):
        """Ends a program started here and whatever it started, by its group's id."""
        if process not in self._groups:
            return
        self._groups.remove(process)
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(process.pid, sig)
            except ProcessLookupError:
                pass
            try:
                process.wait(END_SECONDS)
                break
            except subprocess.TimeoutExpired:
                continue
        # The group may outlive its leader.
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass

    def close(self):
        if self._bus:
            self._bus.close_sync(None)
            self._bus = None
        for process in reversed(list(self._groups)):
            self.end(process)
        if self._scratch:
            shutil.rmtree(self._scratch, ignore_errors=True)
            self._scratch = None

    # Real input, through the X server's test extension, to whichever window has the
    # focus; the server takes a move and the click after it in their order.
    def key(self, *keys):
        self.run(["xdotool", "key", "--delay", "20", *keys])

    def type(self, text):
        self.run(["xdotool", "type", "--delay", "20", text])

    def click(self, x, y):
        self.run(["xdotool", "mousemove", str(int(x)), str(int(y)), "click", "1"])

    def scroll_down(self, x, y):
        self.run(["xdotool", "mousemove", str(int(x)), str(int(y)), "click", "5"])

    def window_size(self, pid, title):
        """The size the X server gives a program's shown window of that title, if any."""
        found = self.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", f"^{title}$"],
                         check=False)
        if found.returncode != 0:
            return None
        geometry = self.run(["xdotool", "getwindowgeometry", "--shell", found.stdout.split()[0]], check=False)
        if geometry.returncode != 0:
            return None
        values = dict(line.split("=", 1) for line in geometry.stdout.split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def _call(self, name, path, interface, method, arguments, reply, bus=None):
        answer = (bus or self._bus).call_sync(
            name, path, interface, method, arguments, GLib.VariantType(reply) if reply else None,
            Gio.DBusCallFlags.NO_AUTO_START, 5000, None)
        return answer.unpack() if answer else None

    def owned(self, name, bus=None):
        return self._call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "NameHasOwner", GLib.Variant("(s)", (name,)), "(b)", bus)[0]

    def set_accessibility(self, enabled):
        """Turns the desktop's assistive technologies on or off, as a screen reader does."""
        for flag in ("IsEnabled", "ScreenReaderEnabled"):
            self._call(*A11Y_BUS, "org.freedesktop.DBus.Properties", "Set",
                       GLib.Variant("(ssv)", ("org.a11y.Status", flag, GLib.Variant("b", enabled))), None)
