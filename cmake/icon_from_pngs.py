#!/usr/bin/env python3
"""Usage: icon_from_pngs.py OUT.ico IMAGE.png...

Writes an icon file whose images are the PNG files given, each at the size its header
states, in the order given: the form of icon resource that Windows Vista and later read.
"""
import struct
import sys


def main():
    out, pngs = sys.argv[1], sys.argv[2:]
    images = []
    for path in pngs:
        with open(path, 'rb') as f:
            data = f.read()
        if data[:8] != b'\x89PNG\r\n\x1a\n':
            sys.exit(f'{path} is not a PNG file')
        width, height = struct.unpack('>II', data[16:24])
        images.append((width, height, data))
    header = struct.pack('<HHH', 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b''
    for width, height, data in images:
        # 256 pixels is written as 0; planes 1, 32 bits per pixel as the PNG decodes.
        entries += struct.pack('<BBBBHHII', width % 256, height % 256, 0, 0, 1, 32, len(data),
                               offset)
        offset += len(data)
    with open(out, 'wb') as f:
        f.write(header + entries + b''.join(data for _, _, data in images))


if __name__ == '__main__':
    main()
