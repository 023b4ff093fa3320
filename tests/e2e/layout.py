"""Where the windows' controls are on screen, computed from the window descriptions.

Positions and sizes in the descriptions are twips; a pixel is 1440 / DPI twips, and each
coordinate rounds to the nearest pixel. Picture boxes have a 2-pixel sunken border, so what they
show starts 2 pixels inside their rectangle.
"""

import json
import math
from pathlib import Path

from pixels import Rect

PICTURE_BORDER = 2


def twips_to_pixels(twips, twips_per_pixel):
    return math.floor(twips / twips_per_pixel + 0.5)


class FormLayout:
    """One window: its caption, its client size and its controls' rectangles in pixels,
    relative to the client area. Members of a control array are named "Option1(8)"."""

    def __init__(self, description, dpi):
        per_pixel = 1440 / dpi
        self.caption = description["caption"]
        self.client_size = (twips_to_pixels(description["clientWidth"], per_pixel),
                            twips_to_pixels(description["clientHeight"], per_pixel))
        self.controls = {}
        self.captions = {}
        for control in description["controls"]:
            name = control["name"]
            if "index" in control:
                name = f"{name}({control['index']})"
            self.controls[name] = Rect(*(twips_to_pixels(control[key], per_pixel)
                                         for key in ("left", "top", "width", "height")))
            if "caption" in control:
                self.captions[control["caption"]] = name

    def rect(self, name):
        return self.controls[name]

    def by_caption(self, caption):
        """The control with this caption, trailing blanks included."""
        return self.controls[self.captions[caption]]

    def picture_inner(self, name):
        """The part of a picture box that shows its picture."""
        return self.controls[name].shrunk(PICTURE_BORDER)


def load_forms(forms_directory, dpi):
    forms = {}
    for path in sorted(Path(forms_directory).glob("*.json")):
        description = json.loads(path.read_text(encoding="utf-8"))
        forms[description["name"]] = FormLayout(description, dpi)
    return forms
