#!/usr/bin/env python3
"""Draws the pictures that the program embeds and writes them into resources/pictures/.

    alarm_clock.jpg  200 x 208  a blue alarm clock on white
    sea_shells.jpg   300 x 249  sea shells lying on sand
    icon.png          64 x  64  the application icon, as the program embeds it
    ../icons/ropdemo.svg        the application icon, scalable
    ../icons/ropdemo-N.png      the application icon at N x N pixels, N = 16, 24, 32, 48, 64,
                                128 and 256

The icon is one vector drawing of the alarm clock (draw_icon), written out as SVG and painted by
the same calls into each PNG, so every size shows the same picture.

The committed pictures are what the build uses; this script is needed only to draw them again.
It needs Python 3 and PIL (Debian package python3-pil: `apt-get install python3-pil`). Run it
from anywhere with `python3 resources/generate_pictures.py` (with /usr/bin/python3 if the
`python3` on the path is not the system's and lacks PIL). Every random choice comes from a
generator with a fixed seed, so a run gives the same pictures each time.

Both JPEGs are baseline (not progressive) JFIF files with three colour components, because the
program must be able to read them with any JPEG decoder. The pictures are shown at their natural
size from the top-left corner of boxes smaller than the pictures, so each keeps its subject in
its top-left part.
"""

import math
import random
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter, ImageOps

OUTPUT_DIR = Path(__file__).resolve().parent / "pictures"
ICON_DIR = Path(__file__).resolve().parent / "icons"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
# The icon's drawing is laid out on a square of this many units a side.
ICON_UNITS = 256
SEED = 1998

CLOCK_SIZE = (200, 208)
SHELLS_SIZE = (300, 249)
ICON_SIZE = 64

# JPEG qualities chosen so that the files come out near 10 KB and 40 KB.
CLOCK_QUALITY = 90
SHELLS_QUALITY = 92


# ---------------------------------------------------------------------------------------------
# Small geometry and colour helpers.


def clamp(value, low=0.0, high=1.0):
    return low if value < low else high if value > high else value


def smoothstep(edge0, edge1, value):
    t = clamp((value - edge0) / (edge1 - edge0))
    return t * t * (3.0 - 2.0 * t)


def mix(colour_a, colour_b, t):
    return tuple(a + (b - a) * t for a, b in zip(colour_a, colour_b))


def direction(degrees_from_twelve):
    """Unit vector of a clock direction, measured clockwise from twelve o'clock (y grows down)."""
    angle = math.radians(degrees_from_twelve)
    return math.sin(angle), -math.cos(angle)


class ValueNoise:
    """Smooth two-dimensional noise in [0, 1]: random values on a grid, interpolated smoothly."""

    def __init__(self, rng, cell, columns=64, rows=64):
        self.cell = cell
        self.columns = columns
        self.rows = rows
        self.values = [rng.random() for _ in range(columns * rows)]

    def __call__(self, x, y):
        gx = x / self.cell
        gy = y / self.cell
        ix = math.floor(gx)
        iy = math.floor(gy)
        fx = gx - ix
        fy = gy - iy
        fx = fx * fx * (3.0 - 2.0 * fx)
        fy = fy * fy * (3.0 - 2.0 * fy)
        c = self.columns
        ix0 = ix % c
        ix1 = (ix + 1) % c
        iy0 = (iy % self.rows) * c
        iy1 = ((iy + 1) % self.rows) * c
        v = self.values
        top = v[iy0 + ix0] + (v[iy0 + ix1] - v[iy0 + ix0]) * fx
        bottom = v[iy1 + ix0] + (v[iy1 + ix1] - v[iy1 + ix0]) * fx
        return top + (bottom - top) * fy


# ---------------------------------------------------------------------------------------------
# The alarm clock: vector shapes drawn supersampled and shaded with radial gradients.


class Painter:
    """Paints shapes given in picture pixels onto a supersampled transparent canvas."""

    def __init__(self, size, scale):
        self.scale = scale
        self.image = Image.new("RGBA", (round(size[0] * scale), round(size[1] * scale)),
                               (0, 0, 0, 0))

    def _point(self, point):
        return (point[0] * self.scale, point[1] * self.scale)

    def new_mask(self):
        return Image.new("L", self.image.size, 0)

    def ellipse_mask(self, centre, radius_x, radius_y=None, mask=None):
        mask = mask or self.new_mask()
        radius_y = radius_x if radius_y is None else radius_y
        x, y = centre
        box = [self._point((x - radius_x, y - radius_y)), self._point((x + radius_x, y + radius_y))]
        ImageDraw.Draw(mask).ellipse(box, fill=255)
        return mask

    def polygon_mask(self, points, mask=None):
        mask = mask or self.new_mask()
        ImageDraw.Draw(mask).polygon([self._point(p) for p in points], fill=255)
        return mask

    def capsule_mask(self, start, end, width, mask=None):
        """A thick line with round ends."""
        mask = mask or self.new_mask()
        draw = ImageDraw.Draw(mask)
        draw.line([self._point(start), self._point(end)], fill=255, width=round(width * self.scale))
        for point in (start, end):
            self.ellipse_mask(point, width / 2, mask=mask)
        return mask

    def radial(self, centre, radius, inner, outer):
        """A full-canvas gradient: `inner` at `centre`, `outer` at `radius` and beyond."""
        size = max(2, round(2 * radius * self.scale))
        gradient = Image.radial_gradient("L").resize((size, size), Image.Resampling.BICUBIC)
        grey = Image.new("L", self.image.size, 255)
        x, y = self._point(centre)
        grey.paste(gradient, (round(x - size / 2), round(y - size / 2)))
        return ImageOps.colorize(grey, black=inner, white=outer)

    def fill(self, mask, paint, opacity=1.0, blur=0.0):
        """Composites `paint` (a colour or an RGB image) over the canvas through `mask`."""
        if blur:
            mask = mask.filter(ImageFilter.GaussianBlur(blur * self.scale))
        if opacity < 1.0:
            mask = mask.point(lambda v: round(v * opacity))
        if isinstance(paint, tuple):
            layer = Image.new("RGBA", self.image.size, paint + (255,))
        else:
            layer = paint.convert("RGBA")
        layer.putalpha(mask)
        self.image.alpha_composite(layer)

    def result(self, size):
        return self.image.resize(size, Image.Resampling.LANCZOS)


def hand_points(centre, degrees, length, tail, width):
    """Outline of a clock hand: a slim spade that tapers to a point."""
    dx, dy = direction(degrees)
    nx, ny = -dy, dx
    cx, cy = centre

    def at(along, across):
        return (cx + dx * along + nx * across, cy + dy * along + ny * across)

    return [
        at(-tail, -width * 0.35),
        at(length * 0.62, -width * 0.5),
        at(length, 0.0),
        at(length * 0.62, width * 0.5),
        at(-tail, width * 0.35),
    ]


def draw_alarm_clock(painter, centre, radius, with_ground_shadow):
    """Draws the whole clock; its parts are placed relative to the body's centre and radius."""
    cx, cy = centre
    k = radius / 54.0
    navy = (18, 42, 104)
    dark_blue = (28, 66, 150)
    light_blue = (120, 178, 245)

    foot_offset = 38.0
    feet = []
    for side in (-1, 1):
        fx, fy = direction(180 - side * foot_offset)
        top = (cx + fx * (radius - 8 * k), cy + fy * (radius - 8 * k))
        bottom = (cx + fx * (radius + 11 * k), cy + fy * (radius + 11 * k))
        feet.append((top, bottom))
    ground = max(bottom[1] for _, bottom in feet) + 5.5 * k

    if with_ground_shadow:
        shadow = painter.ellipse_mask((cx + 4 * k, ground - 0.5 * k), radius * 1.12, 5.5 * k)
        painter.fill(shadow, (120, 130, 150), opacity=0.45, blur=3.0 * k)

    # Feet: short slanted legs that end in small balls.
    for top, bottom in feet:
        painter.fill(painter.capsule_mask(top, bottom, 7.5 * k), navy)
        ball = painter.ellipse_mask(bottom, 5.5 * k)
        glow = painter.radial((bottom[0] - 2 * k, bottom[1] - 2 * k), 7 * k, light_blue, navy)
        painter.fill(ball, glow)

    # Bells: domes on short posts, leaning outwards, each with a knob on top.
    bell_radius = 21 * k
    for side in (-1, 1):
        ux, uy = direction(side * 40.0)
        vx, vy = -uy, ux
        base = (cx + ux * (radius + 6 * k), cy + uy * (radius + 6 * k))
        post_start = (cx + ux * (radius - 6 * k), cy + uy * (radius - 6 * k))
        knob = (base[0] + ux * (bell_radius + 3.5 * k), base[1] + uy * (bell_radius + 3.5 * k))
        painter.fill(painter.capsule_mask(post_start, base, 6 * k), navy)
        painter.fill(painter.capsule_mask(base, knob, 3 * k), navy)
        dome = []
        for step in range(41):
            phi = math.pi * step / 40
            along = math.sin(phi) * bell_radius
            across = math.cos(phi) * bell_radius
            dome.append((base[0] + ux * along + vx * across, base[1] + uy * along + vy * across))
        dome_mask = painter.polygon_mask(dome)
        highlight = (
            base[0] + ux * bell_radius * 0.55 - 5 * k,
            base[1] + uy * bell_radius * 0.55 - 4 * k,
        )
        painter.fill(dome_mask, painter.radial(highlight, bell_radius * 1.5, (175, 215, 255), navy))
        # A rim where the dome opens towards the clock.
        rim_a = (base[0] - vx * (bell_radius + 1.5 * k), base[1] - vy * (bell_radius + 1.5 * k))
        rim_b = (base[0] + vx * (bell_radius + 1.5 * k), base[1] + vy * (bell_radius + 1.5 * k))
        painter.fill(painter.capsule_mask(rim_a, rim_b, 3.5 * k), navy)
        painter.fill(
            painter.ellipse_mask(knob, 4.2 * k),
            painter.radial((knob[0] - 1.5 * k, knob[1] - 1.5 * k), 5 * k, light_blue, navy),
        )
        # A soft glint on the dome.
        glint = (base[0] + ux * bell_radius * 0.62 - vx * bell_radius * 0.35 * side,
                 base[1] + uy * bell_radius * 0.62 - vy * bell_radius * 0.35 * side)
        painter.fill(painter.ellipse_mask(glint, 3.2 * k, 2.4 * k), (255, 255, 255), 0.55, 1.2 * k)

    # The hammer between the bells: a stem and a small striking head.
    stem_bottom = (cx, cy - radius + 4 * k)
    stem_top = (cx, cy - radius - 13 * k)
    painter.fill(painter.capsule_mask(stem_bottom, stem_top, 4 * k), navy)
    head_left = (cx - 7 * k, stem_top[1] - 2 * k)
    head_right = (cx + 7 * k, stem_top[1] - 2 * k)
    head = painter.capsule_mask(head_left, head_right, 7 * k)
    painter.fill(head, painter.radial((cx - 3 * k, stem_top[1] - 4 * k), 10 * k, light_blue, navy))

    # The body: a blue case, lit from the upper left.
    body = painter.ellipse_mask(centre, radius)
    painter.fill(
        body,
        painter.radial((cx - radius * 0.45, cy - radius * 0.5), radius * 1.75, (130, 185, 250), navy),
    )
    rim_shine = painter.ellipse_mask((cx - 1.5 * k, cy - 1.5 * k), radius - 1.5 * k)
    inner_cut = painter.ellipse_mask((cx + 2.5 * k, cy + 2.5 * k), radius - 3 * k)
    shine = Image.composite(Image.new("L", rim_shine.size, 0), rim_shine, inner_cut)
    painter.fill(shine, (225, 240, 255), 0.6, 1.0 * k)

    # The bezel's inner edge and the dial.
    face_radius = radius - 8 * k
    painter.fill(painter.ellipse_mask(centre, face_radius + 2.2 * k), dark_blue)
    dial = painter.ellipse_mask(centre, face_radius)
    painter.fill(
        dial,
        painter.radial((cx + 5 * k, cy + 6 * k), face_radius * 1.25, (255, 255, 255), (200, 212, 232)),
    )
    # The bezel shades the top-left of the dial.
    dial_shade = painter.ellipse_mask(centre, face_radius)
    lit = painter.ellipse_mask((cx + 3 * k, cy + 3.5 * k), face_radius)
    dial_shade = Image.composite(Image.new("L", dial.size, 0), dial_shade, lit)
    painter.fill(dial_shade, (90, 110, 150), 0.45, 1.5 * k)

    # Hour marks, longer and thicker at twelve, three, six and nine, with minute dots between.
    for minute in range(60):
        ux, uy = direction(minute * 6)
        if minute % 5:
            dot = (cx + ux * (face_radius - 5 * k), cy + uy * (face_radius - 5 * k))
            painter.fill(painter.ellipse_mask(dot, 0.75 * k), (120, 140, 185))
            continue
        quarter = minute % 15 == 0
        inner = face_radius - (13 if quarter else 10) * k
        outer = face_radius - 4 * k
        start = (cx + ux * inner, cy + uy * inner)
        end = (cx + ux * outer, cy + uy * outer)
        painter.fill(painter.capsule_mask(start, end, (3.6 if quarter else 2.2) * k), navy)

    # Hands at ten past ten, their shadows first, then the red seconds hand and the hub.
    hour_hand = hand_points(centre, 305, face_radius * 0.52, 6 * k, 6.5 * k)
    minute_hand = hand_points(centre, 62, face_radius * 0.80, 7 * k, 5.0 * k)
    shadow = painter.new_mask()
    for hand in (hour_hand, minute_hand):
        painter.polygon_mask([(x + 1.6 * k, y + 2.2 * k) for x, y in hand], shadow)
    painter.fill(shadow, (60, 70, 100), 0.35, 1.3 * k)
    for hand in (hour_hand, minute_hand):
        painter.fill(painter.polygon_mask(hand), navy)
    sx, sy = direction(200)
    seconds_tip = (cx + sx * face_radius * 0.86, cy + sy * face_radius * 0.86)
    seconds_tail = (cx - sx * face_radius * 0.22, cy - sy * face_radius * 0.22)
    painter.fill(painter.capsule_mask(seconds_tail, seconds_tip, 1.3 * k), (214, 40, 40))
    painter.fill(painter.ellipse_mask(centre, 4.2 * k), navy)
    painter.fill(painter.ellipse_mask(centre, 1.8 * k), (214, 40, 40))

    # Reflections on the glass: a broad soft crescent at the upper left.
    glass = painter.ellipse_mask((cx - 2 * k, cy - 2 * k), face_radius - 3 * k)
    cut = painter.ellipse_mask((cx + 6 * k, cy + 8 * k), face_radius - 1 * k)
    crescent = Image.composite(Image.new("L", glass.size, 0), glass, cut)
    painter.fill(crescent, (255, 255, 255), 0.55, 1.5 * k)


def make_alarm_clock():
    scale = 4
    painter = Painter(CLOCK_SIZE, scale)
    painter.image.paste((255, 255, 255, 255), (0, 0) + painter.image.size)
    draw_alarm_clock(painter, (80.0, 90.0), 59.0, with_ground_shadow=True)
    return painter.result(CLOCK_SIZE).convert("RGB")


# ---------------------------------------------------------------------------------------------
# The application icon: one vector drawing, written as SVG and painted into every PNG size.


class Radial:
    """A radial gradient: `inner` at `centre`, `outer` at `radius` and beyond."""

    def __init__(self, centre, radius, inner, outer):
        self.centre, self.radius, self.inner, self.outer = centre, radius, inner, outer


class RasterIcon:
    """Paints the icon's shapes with the supersampling Painter at one pixel size."""

    def __init__(self, size):
        self.size = size
        self.painter = Painter((ICON_UNITS, ICON_UNITS), 4 * size / ICON_UNITS)

    def _fill(self, mask, paint):
        if isinstance(paint, Radial):
            paint = self.painter.radial(paint.centre, paint.radius, paint.inner, paint.outer)
        self.painter.fill(mask, paint)

    def circle(self, centre, radius, paint):
        self._fill(self.painter.ellipse_mask(centre, radius), paint)

    def capsule(self, start, end, width, paint):
        self._fill(self.painter.capsule_mask(start, end, width), paint)

    def polygon(self, points, paint):
        self._fill(self.painter.polygon_mask(points), paint)

    def result(self):
        return self.painter.result((self.size, self.size))


class SvgIcon:
    """Writes the icon's shapes as SVG elements on a square of ICON_UNITS."""

    def __init__(self):
        self.definitions = []
        self.elements = []

    @staticmethod
    def _colour(colour):
        return "#%02x%02x%02x" % colour

    def _paint(self, paint):
        if not isinstance(paint, Radial):
            return self._colour(paint)
        name = f"g{len(self.definitions)}"
        (x, y), radius = paint.centre, paint.radius
        self.definitions.append(
            f'<radialGradient id="{name}" gradientUnits="userSpaceOnUse" cx="{x:.2f}" '
            f'cy="{y:.2f}" r="{radius:.2f}"><stop offset="0" stop-color="{self._colour(paint.inner)}"/>'
            f'<stop offset="1" stop-color="{self._colour(paint.outer)}"/></radialGradient>')
        return f"url(#{name})"

    def circle(self, centre, radius, paint):
        self.elements.append(f'<circle cx="{centre[0]:.2f}" cy="{centre[1]:.2f}" r="{radius:.2f}" '
                             f'fill="{self._paint(paint)}"/>')

    def capsule(self, start, end, width, paint):
        if isinstance(paint, Radial):
            raise ValueError("a capsule takes a plain colour")
        self.elements.append(
            f'<line x1="{start[0]:.2f}" y1="{start[1]:.2f}" x2="{end[0]:.2f}" y2="{end[1]:.2f}" '
            f'stroke="{self._colour(paint)}" stroke-width="{width:.2f}" stroke-linecap="round"/>')

    def polygon(self, points, paint):
        coordinates = " ".join(f"{x:.2f},{y:.2f}" for x, y in points)
        self.elements.append(f'<polygon points="{coordinates}" fill="{self._paint(paint)}"/>')

    def result(self):
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                f'<svg xmlns="http://www.w3.org/2000/svg" width="{ICON_UNITS}" height="{ICON_UNITS}" '
                f'viewBox="0 0 {ICON_UNITS} {ICON_UNITS}">\n'
                f'<defs>{"".join(self.definitions)}</defs>\n' + "\n".join(self.elements) + "\n</svg>\n")


def draw_icon(canvas):
    """The alarm clock of the pictures, simplified to shapes that stay clear at 16 pixels: feet,
    bells, hammer, a blue case, the dial with four hour marks, the hands at ten past ten."""
    cx, cy, radius = 128.0, 140.0, 88.0
    navy = (18, 42, 104)
    dark_blue = (28, 66, 150)
    light_blue = (120, 178, 245)
    red = (214, 40, 40)

    for side in (-1, 1):
        fx, fy = direction(180 - side * 38.0)
        top = (cx + fx * (radius - 12), cy + fy * (radius - 12))
        bottom = (cx + fx * (radius + 18), cy + fy * (radius + 18))
        canvas.capsule(top, bottom, 14, navy)
        canvas.circle(bottom, 9, Radial((bottom[0] - 3, bottom[1] - 3), 12, light_blue, navy))

    for side in (-1, 1):
        ux, uy = direction(side * 40.0)
        vx, vy = -uy, ux
        bell_radius = 34.0
        base = (cx + ux * (radius + 6), cy + uy * (radius + 6))
        knob = (base[0] + ux * (bell_radius + 6), base[1] + uy * (bell_radius + 6))
        canvas.capsule((cx + ux * (radius - 10), cy + uy * (radius - 10)), base, 10, navy)
        canvas.capsule(base, knob, 5, navy)
        dome = []
        for step in range(25):
            phi = math.pi * step / 24
            along, across = math.sin(phi) * bell_radius, math.cos(phi) * bell_radius
            dome.append((base[0] + ux * along + vx * across, base[1] + uy * along + vy * across))
        highlight = (base[0] + ux * bell_radius * 0.55 - 8, base[1] + uy * bell_radius * 0.55 - 6)
        canvas.polygon(dome, Radial(highlight, bell_radius * 1.5, (175, 215, 255), navy))
        canvas.circle(knob, 7, navy)

    canvas.capsule((cx, cy - radius + 6), (cx, cy - radius - 20), 7, navy)
    canvas.capsule((cx - 12, cy - radius - 23), (cx + 12, cy - radius - 23), 12, navy)

    canvas.circle((cx, cy), radius,
                  Radial((cx - radius * 0.45, cy - radius * 0.5), radius * 1.75, (130, 185, 250), navy))
    face_radius = radius - 14
    canvas.circle((cx, cy), face_radius + 4, dark_blue)
    canvas.circle((cx, cy), face_radius,
                  Radial((cx + 8, cy + 10), face_radius * 1.25, (255, 255, 255), (200, 212, 232)))

    for hour in range(12):
        ux, uy = direction(hour * 30)
        quarter = hour % 3 == 0
        inner = face_radius - (22 if quarter else 15)
        outer = face_radius - 7
        canvas.capsule((cx + ux * inner, cy + uy * inner), (cx + ux * outer, cy + uy * outer),
                       8 if quarter else 4, navy)

    canvas.polygon(hand_points((cx, cy), 305, face_radius * 0.52, 10, 14), navy)
    canvas.polygon(hand_points((cx, cy), 62, face_radius * 0.80, 11, 11), navy)
    sx, sy = direction(200)
    canvas.capsule((cx - sx * face_radius * 0.22, cy - sy * face_radius * 0.22),
                   (cx + sx * face_radius * 0.86, cy + sy * face_radius * 0.86), 3, red)
    canvas.circle((cx, cy), 8, navy)
    canvas.circle((cx, cy), 3.5, red)


def make_icon(size):
    canvas = RasterIcon(size)
    draw_icon(canvas)
    return canvas.result()


def make_icon_svg():
    canvas = SvgIcon()
    draw_icon(canvas)
    return canvas.result()


# ---------------------------------------------------------------------------------------------
# The sea shells: each shell is a height field with a colour, lit per pixel, on lit sand.

LIGHT = (-0.45, -0.55, 0.70)
_LIGHT_LENGTH = math.sqrt(sum(c * c for c in LIGHT))
LIGHT = tuple(c / _LIGHT_LENGTH for c in LIGHT)
_HALF = (LIGHT[0], LIGHT[1], LIGHT[2] + 1.0)
_HALF_LENGTH = math.sqrt(sum(c * c for c in _HALF))
HALF_VECTOR = tuple(c / _HALF_LENGTH for c in _HALF)


def render_relief(box, scale, surface):
    """Renders a shell supersampled over `box` (left, top, right, bottom in picture pixels).

    `surface(x, y)` gives None outside the shell, else (height in pixels, colour, gloss). The
    result is an RGBA image of the box at picture resolution.
    """
    left, top, right, bottom = box
    width = (right - left) * scale
    height = (bottom - top) * scale
    heights = [0.0] * (width * height)
    colours = [None] * (width * height)
    glosses = [0.0] * (width * height)
    for j in range(height):
        y = top + (j + 0.5) / scale
        row = j * width
        for i in range(width):
            sample = surface(left + (i + 0.5) / scale, y)
            if sample is not None:
                heights[row + i], colours[row + i], glosses[row + i] = sample

    step = 2.0 / scale
    lx, ly, lz = LIGHT
    sx, sy, sz = HALF_VECTOR
    pixels = []
    for j in range(height):
        row = j * width
        for i in range(width):
            index = row + i
            colour = colours[index]
            if colour is None:
                pixels.append((0, 0, 0, 0))
                continue
            here = heights[index]
            west = heights[index - 1] if i > 0 and colours[index - 1] else here
            east = heights[index + 1] if i + 1 < width and colours[index + 1] else here
            north = heights[index - width] if j > 0 and colours[index - width] else here
            south = heights[index + width] if j + 1 < height and colours[index + width] else here
            nx = -(east - west) / step
            ny = -(south - north) / step
            length = math.sqrt(nx * nx + ny * ny + 1.0)
            nx, ny, nz = nx / length, ny / length, 1.0 / length
            diffuse = max(0.0, nx * lx + ny * ly + nz * lz)
            light = 0.42 + 0.80 * diffuse
            specular = max(0.0, nx * sx + ny * sy + nz * sz) ** 36 * glosses[index] * 255
            pixels.append((
                round(clamp(colour[0] * light + specular, 0, 255)),
                round(clamp(colour[1] * light + specular, 0, 255)),
                round(clamp(colour[2] * light + specular, 0, 255)),
                255,
            ))
    image = Image.new("RGBA", (width, height))
    image.putdata(pixels)
    return image.resize((right - left, bottom - top), Image.Resampling.LANCZOS)


def to_local(x, y, origin, degrees):
    """Coordinates relative to `origin`, turned so that the shape's own 'up' is -y."""
    angle = math.radians(degrees)
    dx = x - origin[0]
    dy = y - origin[1]
    return dx * math.cos(angle) + dy * math.sin(angle), -dx * math.sin(angle) + dy * math.cos(angle)


def scallop(hinge, size, degrees, noise, rng):
    """A scallop seen from above: ribs fanning out from the hinge, ears on either side of it."""
    half_fan = 0.98
    ribs = 17
    dome_height = 0.24 * size
    orange = (226, 124, 74)
    cream = (249, 224, 192)
    rose = (200, 98, 96)
    rib_tints = [rng.uniform(-0.12, 0.12) for _ in range(ribs + 1)]

    def surface(x, y):
        lx, ly = to_local(x, y, hinge, degrees)
        r = math.hypot(lx, ly)
        phi = math.atan2(lx, -ly)
        if abs(phi) < half_fan and r > 0.0:
            psi = (phi + half_fan) / (2 * half_fan) * ribs
            crest = abs(math.sin(math.pi * psi)) ** 0.7
            edge = size * (1.0 - 0.17 * (phi / half_fan) ** 2) + 0.03 * size * crest
            if r < edge:
                t = r / edge
                side = math.cos(phi / half_fan * math.pi / 2)
                dome = dome_height * (max(0.0, 1.0 - t ** 2.2) * side) ** 0.5
                rib = 0.016 * size * crest * t
                growth = 0.18 * math.sin(r * 1.5 + 2.0 * noise(x, y)) * t
                band = 0.5 + 0.5 * math.sin(t * 12.0 + 2.5 * noise(x * 0.7, y * 0.7))
                colour = mix(orange, cream, clamp(0.3 + 0.5 * band * band + rib_tints[int(psi)]))
                colour = mix(colour, rose, 0.3 * (1.0 - t) ** 2)
                colour = mix(colour, cream, 0.15 * crest * t)
                return dome + rib + growth, colour, 0.30
        # The ears: two flat wings beside the hinge with fine lines parallel to it.
        if -0.22 * size < ly < 0.02 * size:
            reach = 0.27 * size - 0.12 * (-ly)
            if abs(lx) < reach and r > 0.0:
                lines = 0.5 - 0.5 * math.cos(ly * 2.4)
                colour = mix(mix(orange, rose, 0.4), cream, 0.2 + 0.15 * lines)
                ear = 0.05 * size * (1.0 - abs(lx) / reach) ** 0.5 + 0.15 * lines
                return ear, colour, 0.2
        return None

    return surface


def spiral_shell(centre, outer_radius, turns, degrees, noise):
    """A coiled snail shell seen from above: a tube winding outwards in a logarithmic spiral."""
    growth = math.log(1.75) / (2 * math.pi)
    theta_max = turns * 2 * math.pi
    start = outer_radius / math.exp(growth * theta_max)
    cream = (238, 222, 196)
    tan = (200, 160, 112)
    brown = (122, 72, 44)

    def surface(x, y):
        lx, ly = to_local(x, y, centre, degrees)
        r = math.hypot(lx, ly)
        if r < start * 1.2:
            apex = 1.0 - r / (start * 1.2)
            return 0.34 * outer_radius + 2.0 * apex, mix(tan, brown, 0.5), 0.4
        phi = math.atan2(ly, lx) % (2 * math.pi)
        t = math.log(r / start) / growth
        turn = math.ceil((t - phi) / (2 * math.pi))
        theta = phi + 2 * math.pi * turn
        if theta > theta_max:
            return None
        outer = start * math.exp(growth * theta)
        inner = outer * math.exp(-growth * 2 * math.pi)
        f = (r - inner) / (outer - inner)
        width = outer - inner
        tube = 0.42 * width * math.sqrt(max(0.0, 1.0 - (2 * f - 1.0) ** 2))
        spire = 0.30 * outer_radius * (1.0 - theta / theta_max)
        ridge = 0.2 * math.sin(theta * 18.0 + 3.0 * noise(x, y))
        stripe = smoothstep(0.1, 0.0, abs(f - 0.62) - 0.05)
        flame = 0.5 + 0.5 * math.sin(theta * 9.0 + f * 5.0)
        colour = mix(cream, tan, 0.35 + 0.35 * flame * (1.0 - f))
        colour = mix(colour, brown, 0.75 * stripe * (0.6 + 0.4 * flame))
        colour = mix(colour, brown, 0.35 * (1.0 - theta / theta_max))
        # The lip around the opening, where the last turn ends.
        lip = smoothstep(theta_max - 0.45, theta_max - 0.05, theta)
        colour = mix(colour, (250, 236, 222), 0.85 * lip)
        height = tube + spire + ridge * (1.0 - lip) + 1.2 * lip
        return height, colour, 0.45

    return surface


def cockle(centre, size, degrees, noise, tint):
    """A cockle seen from above: a rounded shell with radial ribs and growth bands, a little
    narrower towards the hinge."""
    ribs = 20
    umbo = (0.0, -0.86 * size)
    cream = (242, 232, 214)

    def surface(x, y):
        lx, ly = to_local(x, y, centre, degrees)
        du = math.hypot(lx - umbo[0], ly - umbo[1])
        alpha = math.atan2(lx - umbo[0], ly - umbo[1])
        crest = abs(math.sin(alpha * ribs / 2.6 * math.pi)) ** 0.7
        narrowing = 1.0 - 0.35 * max(0.0, -ly / size) ** 2
        ex = lx / (size * narrowing)
        ey = (ly - 0.04 * size) / (0.9 * size)
        e = ex * ex + ey * ey
        if e > 1.0 + 0.04 * crest:
            return None
        dome = 0.42 * size * math.sqrt(max(0.0, 1.0 - min(e, 1.0))) ** 0.7
        rib = 0.035 * size * crest * min(1.0, du / size)
        band = smoothstep(0.55, 0.9, 0.5 + 0.5 * math.sin(du / size * 10.0 + 2.0 * noise(x, y)))
        colour = mix(cream, tint, 0.5 * band + 0.35 * smoothstep(0.5 * size, 0.05 * size, du))
        colour = mix(colour, cream, 0.15 * crest)
        return dome + rib, colour, 0.35

    return surface


def pebble(centre, radius_x, radius_y, degrees, noise, colour):
    """A smooth, slightly glossy stone."""

    def surface(x, y):
        lx, ly = to_local(x, y, centre, degrees)
        e = (lx / radius_x) ** 2 + (ly / radius_y) ** 2
        if e >= 1.0:
            return None
        height = 0.55 * radius_y * math.sqrt(1.0 - e)
        speck = noise(x * 3.0, y * 3.0)
        shade = 0.85 + 0.25 * speck
        return height, tuple(c * shade for c in colour), 0.5

    return surface


def make_sand(rng, size):
    """Sand lit from the upper left: soft ripples, mottling and single grains."""
    width, height = size
    warp = ValueNoise(rng, 22.0)
    mottle = ValueNoise(rng, 9.0)
    coarse = ValueNoise(rng, 2.2)
    base = (214, 186, 146)

    def ripple(x, y):
        phase = (x * 0.35 + y * 0.94) * (2 * math.pi / 26.0) + 2.6 * warp(x, y)
        return 1.6 * math.sin(phase) + 0.6 * math.sin(phase * 2.0 + 1.0)

    pixels = []
    for y in range(height):
        for x in range(width):
            slope_x = ripple(x + 0.5, y) - ripple(x - 0.5, y)
            slope_y = ripple(x, y + 0.5) - ripple(x, y - 0.5)
            lit = 1.0 - 0.09 * (slope_x * LIGHT[0] + slope_y * LIGHT[1]) / 0.3
            lit += 0.10 * (mottle(x, y) - 0.5) + 0.10 * (coarse(x, y) - 0.5)
            lit += 0.06 * (1.0 - (x / width + y / height) / 2.0) - 0.03
            lit += rng.gauss(0.0, 0.055)
            colour = [c * lit for c in base]
            speck = rng.random()
            if speck < 0.018:
                dark = rng.uniform(0.55, 0.8)
                colour = [c * dark * f for c, f in zip(colour, (1.0, 0.96, 0.95))]
            elif speck < 0.03:
                colour = mix(colour, (255, 250, 240), rng.uniform(0.3, 0.7))
            pixels.append(tuple(round(clamp(c + rng.gauss(0.0, 2.0), 0, 255)) for c in colour))
    image = Image.new("RGB", size)
    image.putdata(pixels)
    return image


def place_with_shadow(scene, layer, position):
    """Darkens the sand under and beside a shell (the light comes from the upper left),
    then lays the shell on top."""
    full = Image.new("RGBA", scene.size, (0, 0, 0, 0))
    full.alpha_composite(layer, position)
    alpha = full.getchannel("A")
    soft = Image.new("L", scene.size, 0)
    soft.paste(alpha.filter(ImageFilter.GaussianBlur(3.5)), (4, 5))
    contact = Image.new("L", scene.size, 0)
    contact.paste(alpha.filter(ImageFilter.GaussianBlur(1.2)), (1, 2))
    scene = Image.composite(
        Image.new("RGB", scene.size, (70, 52, 36)), scene, soft.point(lambda v: round(v * 0.42))
    )
    scene = Image.composite(
        Image.new("RGB", scene.size, (60, 44, 30)), scene, contact.point(lambda v: round(v * 0.30))
    )
    scene = scene.convert("RGBA")
    scene.alpha_composite(full)
    return scene.convert("RGB")


def make_sea_shells():
    rng = random.Random(SEED)
    scene = make_sand(rng, SHELLS_SIZE)
    scale = 3
    noise = ValueNoise(rng, 6.0)

    shells = [
        ((18, 40, 172, 176), scallop((96.0, 166.0), 82.0, -12.0, noise, rng)),
        ((150, 10, 236, 96), spiral_shell((192.0, 52.0), 38.0, 3.3, 30.0, noise)),
        ((170, 116, 236, 178), cockle((202.0, 146.0), 24.0, 25.0, noise, (176, 104, 96))),
        ((6, 146, 62, 198), cockle((33.0, 172.0), 17.0, -35.0, noise, (160, 120, 82))),
        ((126, 164, 178, 198), pebble((152.0, 181.0), 19.0, 11.0, 15.0, noise, (132, 128, 122))),
        ((240, 196, 290, 240), cockle((264.0, 218.0), 16.0, 70.0, noise, (170, 110, 100))),
        ((14, 8, 60, 40), pebble((36.0, 23.0), 14.0, 9.0, -20.0, noise, (150, 120, 96))),
    ]
    for box, surface in shells:
        layer = render_relief(box, scale, surface)
        scene = place_with_shadow(scene, layer, (box[0], box[1]))
    return scene


def save_jpeg(image, name, quality):
    path = OUTPUT_DIR / name
    image.save(path, "JPEG", quality=quality, optimize=False, progressive=False)
    return path


def main():
    OUTPUT_DIR.mkdir(parents=True, exist_ok=True)
    written = [
        save_jpeg(make_alarm_clock(), "alarm_clock.jpg", CLOCK_QUALITY),
        save_jpeg(make_sea_shells(), "sea_shells.jpg", SHELLS_QUALITY),
    ]
    icon_path = OUTPUT_DIR / "icon.png"
    make_icon(ICON_SIZE).save(icon_path, "PNG", optimize=False)
    written.append(icon_path)
    ICON_DIR.mkdir(parents=True, exist_ok=True)
    for size in ICON_SIZES:
        path = ICON_DIR / f"ropdemo-{size}.png"
        make_icon(size).save(path, "PNG", optimize=False)
        written.append(path)
    svg_path = ICON_DIR / "ropdemo.svg"
    svg_path.write_text(make_icon_svg(), encoding="utf-8")
    written.append(svg_path)
    for path in written:
        print(f"{path}: {path.stat().st_size} bytes")


if __name__ == "__main__":
    main()
