#!/usr/bin/env python3
"""Draws app/desktop/dirview.svg into app/win32/dirview.ico (16, 24, 32, 48
and 256 pixels), with the system's librsvg and cairo:
    app/win32/make_icon.py
The small sizes are 32-bit bitmaps, the large one a PNG."""
import ctypes
import ctypes.util
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SVG = os.path.join(HERE, "..", "desktop", "dirview.svg")
ICO = os.path.join(HERE, "dirview.ico")
SIZES = [16, 24, 32, 48, 256]

rsvg = ctypes.CDLL(ctypes.util.find_library("rsvg-2") or "librsvg-2.so.2")
cairo = ctypes.CDLL(ctypes.util.find_library("cairo") or "libcairo.so.2")
rsvg.rsvg_handle_new_from_file.restype = ctypes.c_void_p
rsvg.rsvg_handle_new_from_file.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
rsvg.rsvg_handle_render_cairo.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
cairo.cairo_image_surface_create.restype = ctypes.c_void_p
cairo.cairo_create.restype = ctypes.c_void_p
cairo.cairo_create.argtypes = [ctypes.c_void_p]
cairo.cairo_scale.argtypes = [ctypes.c_void_p, ctypes.c_double, ctypes.c_double]
cairo.cairo_image_surface_get_data.restype = ctypes.POINTER(ctypes.c_ubyte)
cairo.cairo_image_surface_get_data.argtypes = [ctypes.c_void_p]
cairo.cairo_image_surface_get_stride.argtypes = [ctypes.c_void_p]
cairo.cairo_surface_flush.argtypes = [ctypes.c_void_p]


def render(size):
    """Rows of straight-alpha BGRA pixels, top row first."""
    handle = rsvg.rsvg_handle_new_from_file(SVG.encode(), None)
    surface = cairo.cairo_image_surface_create(0, size, size)  # ARGB32
    cr = cairo.cairo_create(surface)
    cairo.cairo_scale(cr, ctypes.c_double(size / 64), ctypes.c_double(size / 64))
    rsvg.rsvg_handle_render_cairo(handle, cr)
    cairo.cairo_surface_flush(surface)
    stride = cairo.cairo_image_surface_get_stride(surface)
    data = cairo.cairo_image_surface_get_data(surface)
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            b, g, r, a = (data[y * stride + 4 * x + i] for i in range(4))
            if a:  # cairo keeps the colours premultiplied
                b, g, r = (min(255, c * 255 // a) for c in (b, g, r))
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    return rows


def bitmap(size, rows):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    mask_row = b"\0" * (((size + 31) // 32) * 4)  # the alpha channel decides
    return header + b"".join(reversed(rows)) + mask_row * size


def png(size, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(row[i + j] for i in range(0, len(row), 4)
                                 for j in (2, 1, 0, 3)) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


images = [(s, png(s, render(s)) if s >= 256 else bitmap(s, render(s))) for s in SIZES]
out = struct.pack("<HHH", 0, 1, len(images))
offset = 6 + 16 * len(images)
for size, body in images:
    out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(body), offset)
    offset += len(body)
with open(ICO, "wb") as f:
    f.write(out + b"".join(body for _, body in images))
