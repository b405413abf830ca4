"""The package's exceptions: a refusal of the codec carries its code, its text
and the record as a Reply; the library and its layout fail the import."""
from __future__ import annotations

from typing import TYPE_CHECKING

if TYPE_CHECKING:
    from ._reply import Reply

# The codec's refusal codes (nErrCode).
ENTRY_REFUSED = -7  # the request entry refused the record before any byte
CODEC_REFUSED = -77  # the codec refused the frame or the value


class Error(Exception):
    """Every error this package raises of its own."""


class Refused(Error):
    """The codec refused a request or a reply, or the meter said no.

    ``code`` is nErrCode (-7 or -77), ``message`` the codec's text, decoded
    from GBK, and ``reply`` the record as the codec left it.
    """

    def __init__(self, code: int, message: str, reply: Reply) -> None:
        super().__init__(f"error {code}: {message}")
        self.code = code
        self.message = message
        self.reply = reply

    def __reduce__(self):  # type: ignore[no-untyped-def]
        return (type(self), (self.code, self.message, self.reply))


class LibraryNotFound(Error, ImportError):
    """No libdlt645 could be loaded; the text names every place tried."""


class LayoutError(Error, ImportError):
    """The package's PROTOCOL_PARAM differs from the library's."""
