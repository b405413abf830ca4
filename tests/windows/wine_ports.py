"""Wine's serial ports mapped to Unix devices, for the end-to-end cases that
run dlt645.exe under Wine against a pseudo-terminal.

Wine opens COMn through the link $WINEPREFIX/dosdevices/comn, which its mount
manager writes when the prefix's server starts, from the registry's port list
(HKLM\\Software\\Wine\\Ports) or else the host's /dev/ttySn. So a port is
mapped in both places: in the registry, for a server started later, and in
the link, for the server that runs now.
"""
import os
import subprocess

PORTS_KEY = "HKLM\\Software\\Wine\\Ports"


def map_port(wine, name, device, timeout):
    """Maps Wine's port NAME (COM1) to DEVICE; DEVICE None removes the mapping."""
    if device is None:
        command = [wine, "reg", "delete", PORTS_KEY, "/v", name, "/f"]
    else:
        command = [wine, "reg", "add", PORTS_KEY, "/v", name, "/d", device, "/f"]
    subprocess.run(command, capture_output=True, timeout=timeout, check=False)
    link = os.path.join(os.environ["WINEPREFIX"], "dosdevices", name.lower())
    if device is None:
        if os.path.lexists(link):
            os.remove(link)
        return
    fresh = link + ".new"
    if os.path.lexists(fresh):
        os.remove(fresh)
    os.symlink(device, fresh)
    os.replace(fresh, link)
