"""The client: one request per call, one JSON line each way."""

from __future__ import annotations

import json
import os
import socket
import tempfile
from decimal import Decimal
from typing import Any, Dict, List, Optional, Sequence, Union

# How long a reply may take when the call gives no other time: the console
# answers every request within its own time limit (a save of a long
# recording takes minutes).
DEFAULT_TIMEOUT = 600.0
# A wait's own seconds, when none are given, and what is added to them.
DEFAULT_WAIT = 60.0
_WAIT_MARGIN = 30.0
_LONGEST_REPLY = 16 * 1024 * 1024

Reply = Dict[str, Any]
Argument = Union[str, int]


class TarvoError(Exception):
    """The console refused the request or could not do it.

    ``str(error)`` and :attr:`message` are the console's own words;
    :attr:`reply` is the whole reply (it may hold ``messages`` the console
    showed on the way), :attr:`command` the command sent.
    """

    def __init__(self, message: str, reply: Optional[Reply] = None, command: str = ""):
        super().__init__(message)
        self.message = message
        self.reply = reply if reply is not None else {}
        self.command = command


class ConsoleUnreachable(TarvoError):
    """No console listens at the socket, or it gave no reply in time."""


def default_socket_path() -> str:
    """The socket the console listens on, as the console works it out."""
    given = os.environ.get("TARVO_REMOTE")
    if given:
        return given
    runtime = os.environ.get("XDG_RUNTIME_DIR")
    if runtime:
        return os.path.join(runtime, "tarvo.sock")
    return os.path.join(tempfile.gettempdir(), "tarvo-%d" % os.getuid(), "tarvo.sock")


def _number(value: float, places: int) -> str:
    """A decimal number in digits and at most one point, rounded to places
    decimals, as the console reads it (no exponent)."""
    rounded = Decimal(repr(float(value))).quantize(Decimal(1).scaleb(-places))
    text = format(rounded, "f")
    return text.rstrip("0").rstrip(".") if "." in text else text


class Console:
    """The running console, reached over its socket.

    Every method sends one request and returns the reply as a dictionary;
    ``yes=True`` answers Yes to the question the console would ask (an
    unsaved recording, a file that exists), which is otherwise answered No
    and raises :class:`TarvoError` quoting it.
    """

    def __init__(self, socket_path: Optional[str] = None, timeout: Optional[float] = DEFAULT_TIMEOUT):
        """socket_path: the console's socket (default_socket_path() when None);
        timeout: seconds a reply may take (None: no limit)."""
        self.socket_path = socket_path or default_socket_path()
        self.timeout = timeout

    # ---- the protocol -------------------------------------------------

    def request(self, command: str, *args: Argument, yes: bool = False,
                timeout: Optional[float] = None) -> Reply:
        """Sends one request and returns its reply; raises TarvoError when
        the console refuses it, ConsoleUnreachable when no console answers."""
        line = json.dumps({"command": command, "args": [str(a) for a in args], "yes": bool(yes)})
        limit = self.timeout if timeout is None else timeout
        try:
            with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
                s.settimeout(limit)
                s.connect(self.socket_path)
                s.sendall(line.encode("utf-8") + b"\n")
                received = b""
                while b"\n" not in received:
                    chunk = s.recv(65536)
                    if not chunk:
                        raise ConsoleUnreachable(
                            "the console closed the connection without a reply", command=command)
                    received += chunk
                    if len(received) > _LONGEST_REPLY:
                        raise ConsoleUnreachable("the console's reply is too long", command=command)
        except socket.timeout:
            raise ConsoleUnreachable("no reply from the console within %s s" % limit,
                                     command=command) from None
        except (FileNotFoundError, ConnectionRefusedError) as e:
            raise ConsoleUnreachable(
                "cannot reach the console at %s: no console listens there (%s)"
                % (self.socket_path, e.strerror), command=command) from None
        except OSError as e:
            raise ConsoleUnreachable("cannot reach the console at %s: %s" % (self.socket_path, e),
                                     command=command) from None
        reply = json.loads(received.split(b"\n", 1)[0].decode("utf-8"))
        if not isinstance(reply, dict):
            raise ConsoleUnreachable("the console's reply is not a JSON object", command=command)
        if "error" in reply:
            raise TarvoError(str(reply["error"]), reply=reply, command=command)
        return reply

    # ---- the commands -------------------------------------------------

    def status(self) -> Reply:
        """The mode ("Idle", "View", "Arm"), the selected camera and every
        camera row: state, frame rate, shutter, size, segment, recording."""
        return self.request("status")

    def connect(self) -> Reply:
        """The connect button with "Connect Selected Cameras"; the status.
        With Auto Run on, the console arms the cameras next by itself."""
        return self.request("connect")

    def recover(self) -> Reply:
        """The connect button with "Recover Data From Buffer"."""
        return self.request("recover")

    def view(self, *, yes: bool = False) -> Reply:
        """Live view (from Arm: Stop first)."""
        return self.request("view", yes=yes)

    def arm(self, *, yes: bool = False) -> Reply:
        """Control > Arm; answered once every camera taking part reads ARMED
        (or has recorded already, when a trigger input came meanwhile).
        yes=True also agrees to leave out a camera that does not answer."""
        return self.request("arm", yes=yes)

    def trigger(self) -> Reply:
        """The Trigger button. Armed: the software trigger, answered once the
        recording is made, with ``trigger_buffer``, ``first_frame`` and
        ``last_frame`` of the selected camera and ``cameras`` for each.
        Otherwise the jump to frame 0."""
        return self.request("trigger")

    def stop(self) -> Reply:
        """The Stop button; a save that runs is cancelled first."""
        return self.request("stop")

    def select(self, position: int) -> Reply:
        """Selects the camera row at position 1..4."""
        return self.request("select", int(position))

    def frame(self, n: int) -> Reply:
        """Shows frame n of the selected camera's recording."""
        return self.request("frame", int(n))

    def wait(self, state: str, timeout: float = DEFAULT_WAIT) -> Reply:
        """Waits until every ticked camera reads state ("ARMED", "RECORDED",
        "Ready", ...), at most timeout seconds; raises TarvoError on timeout
        or when the console shows a message meanwhile. Cameras reading "Not
        Responding" are passed over unless that is the state."""
        return self.request("wait", state, _number(timeout, 3), timeout=timeout + _WAIT_MARGIN)

    def segments(self, camera: int) -> Reply:
        """The memory segments of the camera at that position: for each its
        ``state`` ("empty", "recorded", "not triggered"), ``first_frame``,
        ``last_frame``, ``frame_rate`` and whether it is ``saved``."""
        return self.request("segments", "--camera", int(camera))

    def set_framerate(self, fps: int, *, yes: bool = False) -> Reply:
        """Chooses the frame rate's entry (frames per second)."""
        return self.request("set", "framerate", int(fps), yes=yes)

    def set_shutter(self, n: int, *, yes: bool = False) -> Reply:
        """Chooses the shutter entry 1/n s."""
        return self.request("set", "shutter", int(n), yes=yes)

    def set_segment(self, n: int) -> Reply:
        """Chooses memory segment n (from 1) to record into and play back."""
        return self.request("set", "segment", int(n))

    def set_segments(self, count: int, *, yes: bool = False) -> Reply:
        """Divides the memory into count segments (1, 2, 4, 8 or 16), as the
        Memory Segmentation dialog's Set; yes=True when recordings are held."""
        return self.request("set", "segments", int(count), yes=yes)

    def set_trigger(self, position: str, *, after: Optional[int] = None) -> Reply:
        """The trigger position: "start", "center", "end", or "custom" with
        after= the frames recorded after the trigger."""
        args: List[Argument] = ["trigger", position]
        if after is not None:
            args += ["--after", int(after)]
        return self.request("set", *args)

    def set_calibration(self, *, scale: float, unit: str) -> Reply:
        """The tools' calibration: scale units per image pixel, unit one of
        Pixels, mm, cm, m, in, ft (saved TIFF stacks carry it)."""
        return self.request("set", "calibration", "--scale", _number(scale, 12), "--unit", unit)

    def set_origin(self, x: int, y: int) -> Reply:
        """The tools' grid centre, in image pixels."""
        return self.request("set", "origin", int(x), int(y))

    def set_comment(self, text: str) -> Reply:
        """The comment written into the information files of later saves."""
        return self.request("set", "comment", text)

    def set_image_trigger(self, on: bool, *, region: Optional[Sequence[int]] = None,
                          level: Optional[int] = None, area: Optional[int] = None) -> Reply:
        """The image trigger: on or off, with the region (left, top, right,
        bottom; sensor pixels), the grey-level change and the area percent."""
        args: List[Argument] = ["image-trigger", "on" if on else "off"]
        if region is not None:
            args += ["--region", ",".join(str(int(v)) for v in region)]
        if level is not None:
            args += ["--level", int(level)]
        if area is not None:
            args += ["--area", int(area)]
        return self.request("set", *args)

    def save(self, path: str, *, camera: int, type: str, codec: Optional[str] = None,
             first: Optional[int] = None, last: Optional[int] = None,
             yes: bool = False) -> Reply:
        """Saves the camera's selected segment through "Save As": type avi,
        bmp, tif, jpg, bin or tiff-stack; codec for avi; first..last frames
        (default the marks). A relative path is taken from the current
        folder. The reply lists ``files`` (every file written, the
        information file too), ``frames``, ``first_frame``, ``last_frame``."""
        args: List[Argument] = ["--camera", int(camera), "--type", type]
        if codec is not None:
            args += ["--codec", codec]
        if first is not None:
            args += ["--from", int(first)]
        if last is not None:
            args += ["--to", int(last)]
        args += ["--", os.path.abspath(path)]
        return self.request("save", *args, yes=yes)

    def quit(self, *, yes: bool = False) -> Reply:
        """The orderly close; yes=True closes with recordings unsaved."""
        return self.request("quit", yes=yes)
