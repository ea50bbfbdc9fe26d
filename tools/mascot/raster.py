"""Rasterising the movie with rlottie and writing PNG / APNG files.

Standard library only: rlottie's C API is reached through ctypes, PNG chunks
are assembled with zlib and struct.
"""

import ctypes
import struct
import zlib

# Debian names the runtime library librlottie.so.0-1; other systems use the plain soname.
RLOTTIE_CANDIDATES = (
    "/usr/lib/x86_64-linux-gnu/librlottie.so.0",
    "/usr/lib/x86_64-linux-gnu/librlottie.so.0-1",
    "librlottie.so.0",
    "librlottie.so.0-1",
    "librlottie.so",
)


class _Marker(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("startframe", ctypes.c_size_t),
                ("endframe", ctypes.c_size_t)]


class _MarkerList(ctypes.Structure):
    _fields_ = [("ptr", ctypes.POINTER(_Marker)), ("size", ctypes.c_size_t)]


def _open_library(candidates):
    errors = []
    for name in candidates:
        try:
            return ctypes.CDLL(name)
        except OSError as error:
            errors.append(str(error))
    raise OSError("rlottie not found: " + "; ".join(errors))


def _load_library(candidates):
    lib = _open_library(candidates)
    lib.lottie_animation_from_data.restype = ctypes.c_void_p
    lib.lottie_animation_from_data.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p]
    lib.lottie_animation_get_totalframe.restype = ctypes.c_size_t
    lib.lottie_animation_get_totalframe.argtypes = [ctypes.c_void_p]
    lib.lottie_animation_get_markerlist.restype = ctypes.POINTER(_MarkerList)
    lib.lottie_animation_get_markerlist.argtypes = [ctypes.c_void_p]
    lib.lottie_animation_render.restype = None
    lib.lottie_animation_render.argtypes = [ctypes.c_void_p, ctypes.c_size_t,
                                            ctypes.POINTER(ctypes.c_uint32), ctypes.c_size_t,
                                            ctypes.c_size_t, ctypes.c_size_t]
    lib.lottie_animation_destroy.restype = None
    lib.lottie_animation_destroy.argtypes = [ctypes.c_void_p]
    return lib


_lib = None
_documents_loaded = 0


class Movie:
    """One loaded Lottie document; frames come back as premultiplied ARGB32."""

    def __init__(self, data, library=RLOTTIE_CANDIDATES):
        global _lib, _documents_loaded
        if _lib is None:
            _lib = _load_library(library)
        _documents_loaded += 1
        # rlottie caches parsed documents by key: every load gets a key of its own.
        key = ("plimbo-render-%d-%d" % (id(self), _documents_loaded)).encode()
        self._handle = _lib.lottie_animation_from_data(data, key, b"")
        if not self._handle:
            raise ValueError("rlottie refused the document")
        self.total_frames = _lib.lottie_animation_get_totalframe(self._handle)

    def markers(self):
        listing = _lib.lottie_animation_get_markerlist(self._handle)
        if not listing:
            return []
        return [(listing.contents.ptr[i].name.decode(), listing.contents.ptr[i].startframe,
                 listing.contents.ptr[i].endframe) for i in range(listing.contents.size)]

    def _raw(self, frame, width, height):
        buffer = (ctypes.c_uint32 * (width * height))()
        _lib.lottie_animation_render(self._handle, frame, buffer, width, height, width * 4)
        return bytes(buffer)

    def render(self, frame, width, height):
        """Frame `frame` as a Frame of straight RGBA."""
        return Frame.from_premultiplied_argb(self._raw(frame, width, height), width, height)

    def render_over(self, frame, width, height, background):
        """Frame `frame` painted over a plain (r, g, b) background: an opaque Frame."""
        raw = self._raw(frame, width, height)
        over = _Over(background)
        pixels = [raw[i:i + 4] for i in range(0, len(raw), 4)]
        return Frame(width, height, b"".join(map(over.__getitem__, pixels)))

    def close(self):
        if self._handle:
            _lib.lottie_animation_destroy(self._handle)
            self._handle = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class _Unpremultiply(dict):
    """Maps a little-endian ARGB32 pixel (as 4 bytes B,G,R,A) to straight RGBA bytes."""

    def __missing__(self, key):
        b, g, r, a = key
        if a == 0:
            value = b"\0\0\0\0"
        else:
            value = bytes((min(255, r * 255 // a), min(255, g * 255 // a),
                           min(255, b * 255 // a), a))
        self[key] = value
        return value


_unpremultiply = _Unpremultiply()


class _Over(dict):
    """Maps a premultiplied little-endian ARGB32 pixel to opaque RGBA over a background."""

    def __init__(self, background):
        super().__init__()
        self.background = background

    def __missing__(self, key):
        b, g, r, a = key
        keep = 255 - a
        value = bytes([min(255, c + (bg * keep + 127) // 255)
                       for c, bg in zip((r, g, b), self.background)] + [255])
        self[key] = value
        return value


class Frame:
    """A straight-alpha RGBA image held as rows of bytes."""

    def __init__(self, width, height, rgba):
        self.width, self.height, self.rgba = width, height, bytearray(rgba)

    @classmethod
    def from_premultiplied_argb(cls, raw, width, height):
        pixels = [raw[i:i + 4] for i in range(0, len(raw), 4)]
        return cls(width, height, b"".join(map(_unpremultiply.__getitem__, pixels)))

    @classmethod
    def filled(cls, width, height, rgba):
        return cls(width, height, bytes(rgba) * (width * height))

    def composite(self, other, x, y):
        """Paints `other` (straight RGBA) over this image with its top left at (x, y)."""
        cache = {}
        for row in range(other.height):
            ty = y + row
            if not 0 <= ty < self.height:
                continue
            src = other.rgba[row * other.width * 4:(row + 1) * other.width * 4]
            if not any(src[3::4]):
                continue
            for col in range(other.width):
                tx = x + col
                a = src[col * 4 + 3]
                if a == 0 or not 0 <= tx < self.width:
                    continue
                at = (ty * self.width + tx) * 4
                if a == 255:
                    self.rgba[at:at + 4] = src[col * 4:col * 4 + 4]
                    continue
                key = (bytes(src[col * 4:col * 4 + 4]), bytes(self.rgba[at:at + 4]))
                blended = cache.get(key)
                if blended is None:
                    s, d = key
                    da = d[3] * (255 - a) // 255
                    oa = a + da
                    blended = bytes([(s[i] * a + d[i] * da) // oa for i in range(3)] + [oa])
                    cache[key] = blended
                self.rgba[at:at + 4] = blended

    def crop(self, x, y, width, height):
        rows = [self.rgba[((y + r) * self.width + x) * 4:((y + r) * self.width + x + width) * 4]
                for r in range(height)]
        return Frame(width, height, b"".join(rows))

    def rgb_rows(self):
        return [bytes(self._row(r)) for r in range(self.height)]

    def _row(self, r):
        return self.rgba[r * self.width * 4:(r + 1) * self.width * 4]

    def flatten(self, background):
        """An opaque copy of this image over a plain background colour (r, g, b)."""
        base = Frame.filled(self.width, self.height, bytes(background) + b"\xff")
        base.composite(self, 0, 0)
        return base


def _chunk(kind, payload):
    return (struct.pack(">I", len(payload)) + kind + payload
            + struct.pack(">I", zlib.crc32(kind + payload) & 0xFFFFFFFF))


def _idat_payload(rows):
    """Image rows (bytes each) compressed with filter type None: the flat
    colours of a cartoon compress best unfiltered."""
    return zlib.compress(b"".join(b"\0" + row for row in rows), 9)


def _rgba_rows(frame):
    stride = frame.width * 4
    return [bytes(frame.rgba[r * stride:(r + 1) * stride]) for r in range(frame.height)]


def _rgb_rows(frame):
    rows = []
    for row in _rgba_rows(frame):
        rgb = bytearray(len(row) // 4 * 3)
        rgb[0::3] = row[0::4]
        rgb[1::3] = row[1::4]
        rgb[2::3] = row[2::4]
        rows.append(bytes(rgb))
    return rows


def _ihdr(width, height, colour_type):
    return _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _is_opaque(frame):
    return frame.rgba[3::4] == b"\xff" * (frame.width * frame.height)


def write_png(path, frame, palette=False):
    """A PNG file: RGB when the picture is opaque, RGBA otherwise; with
    palette=True an opaque picture is stored with 256 colours (much smaller)."""
    if palette and _is_opaque(frame):
        colours = _Palette([frame])
        with open(path, "wb") as out:
            out.write(PNG_SIGNATURE + _ihdr(frame.width, frame.height, 3) + colours.chunk()
                      + _chunk(b"IDAT", _idat_payload(colours.rows(frame))) + _chunk(b"IEND", b""))
        return
    if _is_opaque(frame):
        header, rows = _ihdr(frame.width, frame.height, 2), _rgb_rows(frame)
    else:
        header, rows = _ihdr(frame.width, frame.height, 6), _rgba_rows(frame)
    with open(path, "wb") as out:
        out.write(PNG_SIGNATURE + header + _chunk(b"IDAT", _idat_payload(rows)) + _chunk(b"IEND", b""))


class _Palette:
    """Up to 256 colours for a set of opaque frames: the most frequent colours,
    each at least a little apart; every other colour maps to its nearest."""

    def __init__(self, frames, size=256, spacing=10):
        counts = {}
        for frame in frames[::2] or frames:
            for row in _rgb_rows(frame):
                for i in range(0, len(row), 3):
                    key = row[i:i + 3]
                    counts[key] = counts.get(key, 0) + 1
        self.colours = []
        limit = spacing * spacing
        for colour, _ in sorted(counts.items(), key=lambda item: -item[1]):
            if all(_distance(colour, c) > limit for c in self.colours):
                self.colours.append(colour)
                if len(self.colours) == size:
                    break
        self._index = _Nearest(self.colours)

    def rows(self, frame):
        lookup = self._index.__getitem__
        return [bytes(map(lookup, [row[i:i + 3] for i in range(0, len(row), 3)]))
                for row in _rgb_rows(frame)]

    def chunk(self):
        return _chunk(b"PLTE", b"".join(self.colours))


class _Nearest(dict):
    """Colour -> index of the nearest palette colour, remembered once found."""

    def __init__(self, colours):
        super().__init__((c, i) for i, c in enumerate(colours))
        self.colours = colours

    def __missing__(self, colour):
        found = min(range(len(self.colours)), key=lambda i: _distance(colour, self.colours[i]))
        self[colour] = found
        return found


def _distance(a, b):
    # weighted towards green, as the eye is
    return 2 * (a[0] - b[0]) ** 2 + 4 * (a[1] - b[1]) ** 2 + 3 * (a[2] - b[2]) ** 2


def _changed_box(previous, current):
    """Smallest rectangle (x, y, w, h) holding every differing pixel of two
    lists of rows of one byte per pixel, or None."""
    changed = [r for r in range(len(current)) if previous[r] != current[r]]
    if not changed:
        return None
    width = len(current[0])
    left, right = width, 0
    for r in changed:
        a, b = previous[r], current[r]
        c = 0
        while a[c] == b[c]:
            c += 1
        left = min(left, c)
        c = width - 1
        while a[c] == b[c]:
            c -= 1
        right = max(right, c)
    return left, changed[0], right - left + 1, changed[-1] - changed[0] + 1


def write_apng(path, frames, fps, loops=0):
    """An animated PNG of opaque frames with a shared 256-colour palette; each
    frame after the first stores only the rectangle that changed."""
    width, height = frames[0].width, frames[0].height
    palette = _Palette(frames)
    indexed = []
    for frame in frames:
        rows = palette.rows(frame)
        if indexed and indexed[-1][0] == rows:
            indexed[-1][1] += 1
        else:
            indexed.append([rows, 1])
    parts = [PNG_SIGNATURE, _ihdr(width, height, 3), palette.chunk(),
             _chunk(b"acTL", struct.pack(">II", len(indexed), loops))]
    sequence = 0
    previous = None
    for number, (rows, repeat) in enumerate(indexed):
        box = (0, 0, width, height) if previous is None else _changed_box(previous, rows)
        x, y, w, h = box
        piece = [row[x:x + w] for row in rows[y:y + h]]
        parts.append(_chunk(b"fcTL", struct.pack(">IIIIIHHBB", sequence, w, h, x, y, repeat, fps, 0, 0)))
        sequence += 1
        data = _idat_payload(piece)
        if number == 0:
            parts.append(_chunk(b"IDAT", data))
        else:
            parts.append(_chunk(b"fdAT", struct.pack(">I", sequence) + data))
            sequence += 1
        previous = rows
    parts.append(_chunk(b"IEND", b""))
    with open(path, "wb") as out:
        out.write(b"".join(parts))
