"""The installed console, started for a test on the simulated boards.

TARVO_INSTALLED names the installation (cmake --install's prefix): its
programs are linked into a folder of their own (the program folder holds the
camera inventory and the segment table), set up by tarvo-setup with one
camera, and the console is started offscreen with its own settings store,
simulation and sockets.
"""

from __future__ import annotations

import os
import shutil
import subprocess
import tempfile
import time
import unittest
from typing import Dict, List, Optional, Sequence

from tarvo_remote import Console, ConsoleUnreachable

PROGRAMS = ("tarvo", "tarvo-setup", "tarvo-remote", "lumopci-ctl")


def _inventory(cameras: Sequence[str]) -> bytes:
    """CameraInv.bin: four 259-byte records (name, slave, colour, reserved,
    in use), colour masters in positions 1.. ."""
    records = b""
    for position in range(4):
        if position < len(cameras):
            name = cameras[position].encode("utf-8")[:254]
            records += bytes([len(name)]) + name.ljust(254, b"\0") + bytes([0, 1, 0, 1])
        else:
            records += bytes(259)
    return records


class InstalledConsole:
    """A console process with its own folder; stop() ends it."""

    def __init__(self, simulation: str, cameras: Sequence[str] = ("Cam1",)):
        installed = os.environ.get("TARVO_INSTALLED")
        if not installed or not os.path.isfile(os.path.join(installed, "bin", "tarvo")):
            raise unittest.SkipTest("TARVO_INSTALLED does not name an installed console")
        parent = os.environ.get("TARVO_TEST_TMP") or None
        if parent:
            os.makedirs(parent, exist_ok=True)
        self.folder = tempfile.mkdtemp(prefix="python-client-", dir=parent)
        self.bin = os.path.join(self.folder, "bin")
        os.makedirs(self.bin)
        for program in PROGRAMS:
            source = os.path.join(installed, "bin", program)
            try:
                os.link(source, os.path.join(self.bin, program))
            except OSError:
                shutil.copy2(source, os.path.join(self.bin, program))
        os.symlink(os.path.join(installed, "lib"), os.path.join(self.folder, "lib"))
        with open(os.path.join(self.folder, "sim.ini"), "w") as f:
            f.write(simulation)
        self.socket = os.path.join(self.folder, "run", "tarvo.sock")
        self.env: Dict[str, str] = dict(os.environ)
        self.env.update(
            HOME=os.path.join(self.folder, "home"),
            XDG_CONFIG_HOME=os.path.join(self.folder, "config"),
            TARVO_REGISTRY=os.path.join(self.folder, "registry.reg"),
            TARVO_REMOTE=self.socket,
            LUMOPCI_CONFIG=os.path.join(self.folder, "sim.ini"),
            LUMOPCI_CONTROL=os.path.join(self.folder, "ctl.sock"),
            QT_QPA_PLATFORM="offscreen",
        )
        subprocess.run([os.path.join(self.bin, "tarvo-setup")], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(os.path.join(self.bin, "CameraInv.bin"), "wb") as f:
            f.write(_inventory(cameras))
        self.process: Optional[subprocess.Popen] = None

    def start(self, timeout: float = 60) -> Console:
        """Starts the console; a client once its socket answers."""
        # Its diagnostics go to a file: a pipe nobody reads would fill and
        # hold the console up at its next line.
        with open(os.path.join(self.folder, "tarvo.err"), "wb") as errors:
            self.process = subprocess.Popen([os.path.join(self.bin, "tarvo")], env=self.env,
                                            stdout=subprocess.DEVNULL, stderr=errors)
        console = Console(self.socket, timeout=120)
        deadline = time.monotonic() + timeout
        while True:
            try:
                console.status()
                return console
            except ConsoleUnreachable:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    raise
                time.sleep(0.05)

    def steer(self, *args: str) -> str:
        """lumopci-ctl: the simulation's trigger input and the like."""
        return subprocess.run([os.path.join(self.bin, "lumopci-ctl"), *args], env=self.env,
                              check=True, capture_output=True, text=True).stdout

    def stop(self) -> None:
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait(30)
        shutil.rmtree(self.folder, ignore_errors=True)
