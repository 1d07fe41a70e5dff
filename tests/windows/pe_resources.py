# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT
"""The resources of a Windows program file, read as Windows' loader reads
them: {(type, name): data} for the first language of each, with numeric
types and names as ints."""

import struct

RT_ICON, RT_GROUP_ICON, RT_MANIFEST = 3, 14, 24


def _sections(image):
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    count, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", image, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    resource_rva, _ = struct.unpack_from("<II", image, directories + 2 * 8)
    table = optional + optional_size
    sections = [struct.unpack_from("<8xIIII", image, table + 40 * i) for i in range(count)]
    return resource_rva, sections


def _offset(rva, sections):
    for _, virtual, raw_size, raw in sections:
        if virtual <= rva < virtual + raw_size:
            return rva - virtual + raw
    raise ValueError(f"RVA {rva:#x} is in no section")


def resources(path):
    with open(path, "rb") as file:
        image = file.read()
    resource_rva, sections = _sections(image)
    if not resource_rva:
        return {}
    base = _offset(resource_rva, sections)

    def entries(directory):
        named, numbered = struct.unpack_from("<12xHH", image, base + directory)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", image, base + directory + 16 + 8 * i)
            if name & 0x80000000:
                length = struct.unpack_from("<H", image, base + (name & 0x7FFFFFFF))[0]
                start = base + (name & 0x7FFFFFFF) + 2
                name = image[start:start + 2 * length].decode("utf-16-le")
            yield name, target

    found = {}
    for kind, types in entries(0):
        for name, languages in entries(types & 0x7FFFFFFF):
            _, leaf = next(entries(languages & 0x7FFFFFFF))
            rva, size = struct.unpack_from("<II", image, base + leaf)
            start = _offset(rva, sections)
            found[(kind, name)] = image[start:start + size]
    return found


def icon_images(path):
    """The images of the program's first icon, as Windows picks from them:
    [(width, height, data)], a width of 256 written as 0 in the group."""
    found = resources(path)
    group = found[min(key for key in found if key[0] == RT_GROUP_ICON)]
    count = struct.unpack_from("<4xH", group)[0]
    images = []
    for i in range(count):
        width, height, _, _, _, _, _, ident = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        images.append((width or 256, height or 256, found[(RT_ICON, ident)]))
    return images
