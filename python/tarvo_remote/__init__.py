"""Drive the running Tarvo console from Python.

The console listens on a Unix socket (``$TARVO_REMOTE``, else
``$XDG_RUNTIME_DIR/tarvo.sock``, else ``tarvo.sock`` in the folder
``tarvo-UID`` of the temporary folder). :class:`Console` sends one request per
method call and returns the console's reply as a dictionary; a request the
console refuses or cannot do raises :class:`TarvoError` with the console's
own message. Standard library only.

>>> from tarvo_remote import Console
>>> tarvo = Console()
>>> tarvo.connect()
>>> tarvo.arm()
>>> tarvo.trigger()["last_frame"]
"""

from .client import Console, ConsoleUnreachable, TarvoError, default_socket_path

__all__ = ["Console", "ConsoleUnreachable", "TarvoError", "default_socket_path"]
