"""RGB pictures read from screenshots and picture files, and the comparisons the tests make.

A picture here is a plain 8-bit RGB raster. The expected results of the copies are described by
a map from each destination pixel to the source pixel that lands there: a scaled copy samples
the source at the centre of each destination pixel, a mirror reverses that map, and a pixel for
pixel copy is the identity. A comparison counts the pixels that match their expected source pixel
or one of its eight neighbours, so a renderer that rounds a sampling position differently by one
source pixel still passes, while a wrong picture, a missing mirror or a wrong size does not.
"""

import subprocess
from dataclasses import dataclass

CONVERT = "/usr/bin/convert"


@dataclass(frozen=True)
class Rect:
    x: int
    y: int
    width: int
    height: int

    def shrunk(self, margin):
        return Rect(self.x + margin, self.y + margin, self.width - 2 * margin,
                    self.height - 2 * margin)

    def grown(self, margin):
        return self.shrunk(-margin)

    def moved(self, dx, dy):
        return Rect(self.x + dx, self.y + dy, self.width, self.height)

    def contains(self, x, y):
        return self.x <= x < self.x + self.width and self.y <= y < self.y + self.height

    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2


class Image:
    """An RGB raster, three bytes a pixel, rows top to bottom."""

    def __init__(self, width, height, data):
        if len(data) != width * height * 3:
            raise ValueError(f"{width}x{height} needs {width * height * 3} bytes, got {len(data)}")
        self.width = width
        self.height = height
        self.data = bytes(data)

    @classmethod
    def from_ppm(cls, blob):
        """Reads a binary PPM (P6, maxval 255), as ImageMagick writes it."""
        fields = []
        position = 0
        while len(fields) < 4:
            while blob[position:position + 1].isspace():
                position += 1
            if blob[position:position + 1] == b"#":
                position = blob.index(b"\n", position) + 1
                continue
            end = position
            while not blob[end:end + 1].isspace():
                end += 1
            fields.append(blob[position:end])
            position = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError(f"not an 8-bit binary PPM: {fields}")
        width, height = int(fields[1]), int(fields[2])
        position += 1
        return cls(width, height, blob[position:position + width * height * 3])

    @classmethod
    def from_file(cls, path):
        """Decodes a picture file (JPEG, PNG) with ImageMagick."""
        result = subprocess.run([CONVERT, str(path), "-depth", "8", "ppm:-"],
                                capture_output=True, timeout=30)
        if result.returncode != 0:
            raise OSError(f"cannot decode {path}: {result.stderr.decode(errors='replace')}")
        return cls.from_ppm(result.stdout)

    def to_ppm(self):
        return b"P6\n%d %d\n255\n" % (self.width, self.height) + self.data

    def save_png(self, path):
        # Without time stamps, the same picture always gives the same file.
        subprocess.run([CONVERT, "ppm:-", "-strip", "-define", "png:exclude-chunks=date,time",
                        str(path)], input=self.to_ppm(), check=True, timeout=30)

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return self.data[offset:offset + 3]

    def crop(self, rect):
        if (rect.x < 0 or rect.y < 0 or rect.x + rect.width > self.width
                or rect.y + rect.height > self.height):
            raise ValueError(f"{rect} lies outside a {self.width}x{self.height} picture")
        rows = bytearray()
        for y in range(rect.y, rect.y + rect.height):
            start = (y * self.width + rect.x) * 3
            rows += self.data[start:start + rect.width * 3]
        return Image(rect.width, rect.height, rows)

    def inverted(self):
        return Image(self.width, self.height, bytes(255 - value for value in self.data))

    def distinct_colours(self):
        return len({self.data[i:i + 3] for i in range(0, len(self.data), 3)})


def stretch_map(source_size, destination_size):
    """Source index for each destination index of a scaled copy: the pixel under the centre."""
    return [min(source_size - 1, int((i + 0.5) * source_size / destination_size))
            for i in range(destination_size)]


def identity_map(size):
    return list(range(size))


def mirrored(index_map):
    return list(reversed(index_map))


@dataclass
class Score:
    matched: int
    compared: int
    first_mismatch: tuple = None

    @property
    def fraction(self):
        return self.matched / self.compared if self.compared else 0.0

    def __str__(self):
        where = f", first mismatch at {self.first_mismatch}" if self.first_mismatch else ""
        return f"{self.matched}/{self.compared} pixels match ({self.fraction:.4f}){where}"


def _close(a, b, tolerance):
    return (abs(a[0] - b[0]) <= tolerance and abs(a[1] - b[1]) <= tolerance
            and abs(a[2] - b[2]) <= tolerance)


def score_mapped(actual, source, x_map, y_map, tolerance=0, neighbours=True, skip=None):
    """Counts the pixels of `actual` equal to source(x_map[x], y_map[y]), or with `neighbours`
    to one of that pixel's eight neighbours; `skip(x, y)` leaves a pixel out."""
    if len(x_map) != actual.width or len(y_map) != actual.height:
        raise ValueError("the maps must cover the compared picture")
    offsets = [(0, 0)] + ([(dx, dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1)
                           if (dx, dy) != (0, 0)] if neighbours else [])
    matched = compared = 0
    first_mismatch = None
    row_bytes = actual.width * 3
    for y in range(actual.height):
        start = y_map[y] * source.width * 3
        source_row = source.data[start:start + source.width * 3]
        expected_row = b"".join(source_row[sx * 3:sx * 3 + 3] for sx in x_map)
        actual_row = actual.data[y * row_bytes:(y + 1) * row_bytes]
        if skip is None and actual_row == expected_row:
            matched += actual.width
            compared += actual.width
            continue
        for x in range(actual.width):
            if skip is not None and skip(x, y):
                continue
            compared += 1
            seen = actual_row[x * 3:x * 3 + 3]
            if seen == expected_row[x * 3:x * 3 + 3]:
                matched += 1
                continue
            for dx, dy in offsets:
                sx, sy = x_map[x] + dx, y_map[y] + dy
                if 0 <= sx < source.width and 0 <= sy < source.height and _close(
                        seen, source.pixel(sx, sy), tolerance):
                    matched += 1
                    break
            else:
                if first_mismatch is None:
                    first_mismatch = (x, y, tuple(seen), tuple(expected_row[x * 3:x * 3 + 3]))
    return Score(matched, compared, first_mismatch)


def score_equal(actual, expected, tolerance=0):
    """Counts the pixels of `actual` equal to the pixel at the same place in `expected`."""
    if (actual.width, actual.height) != (expected.width, expected.height):
        raise ValueError(f"sizes differ: {actual.width}x{actual.height} against "
                         f"{expected.width}x{expected.height}")
    return score_mapped(actual, expected, identity_map(actual.width), identity_map(actual.height),
                        tolerance=tolerance, neighbours=False)
