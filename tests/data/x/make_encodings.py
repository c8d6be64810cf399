#!/usr/bin/env python3
"""Writes exported-bin.x, exported-tzip.x and exported-bzip.x from exported.x, token by token
in the layout exporters give binary .x files, so that the reader is checked against files that
its own writer did not make.

Binary: 16-bit token codes, little-endian; names and strings with a 32-bit length; a string's
closing ';' or ',' is its own 16-bit token; the numbers of a data object in runs, each run one
integer list (32-bit values) or one float list (32-bit floats); template declarations keep their
punctuation and keywords, array sizes as single integers. Compressed: the body's size (header
counted), then blocks of at most 32 KB: inflated size and stored size (16 bits each, the stored
size counting "CK"), "CK", raw deflate data whose dictionary is what the blocks before gave."""
import re
import struct
import sys
import zlib
from pathlib import Path

PUNCT = {'{': 10, '}': 11, '(': 12, ')': 13, '[': 14, ']': 15, '.': 18, ',': 19, ';': 20}
KEYWORDS = {'template': 31, 'WORD': 40, 'DWORD': 41, 'FLOAT': 42, 'DOUBLE': 43, 'CHAR': 44, 'UCHAR': 45,
            'SWORD': 46, 'SDWORD': 47, 'VOID': 48, 'LPSTR': 49, 'UNICODE': 50, 'CSTRING': 51, 'array': 52}
TOKEN = re.compile(r'\s*(?:(<[^>]*>)|("[^"]*")|(-?\d+\.\d+|-?\d+)|([A-Za-z_][A-Za-z0-9_\-]*)|([{}()\[\].,;]))')


def tokens(text):
    at = 0
    while True:
        match = TOKEN.match(text, at)
        if not match or match.end() == at:
            if text[at:].strip():
                raise ValueError('cannot read at %d: %r' % (at, text[at:at + 20]))
            return
        at = match.end()
        guid, string, number, name, punct = match.groups()
        if guid:
            yield 'guid', guid[1:-1]
        elif string:
            yield 'string', string[1:-1]
        elif number:
            yield ('float' if '.' in number else 'int'), number
        elif name:
            yield 'name', name
        else:
            yield 'punct', punct


def word(value):
    return struct.pack('<H', value)


def guid_bytes(text):
    parts = text.split('-')
    data4 = bytes.fromhex(parts[3] + parts[4])
    return struct.pack('<IHH', int(parts[0], 16), int(parts[1], 16), int(parts[2], 16)) + data4


def binary(text):
    body = bytearray()
    items = list(tokens(text))
    depth_in_template = 0
    run_kind, run = None, []

    def flush():
        nonlocal run_kind, run
        if run:
            if run_kind == 'int':
                body.extend(word(6) + struct.pack('<I', len(run)) + b''.join(struct.pack('<I', int(v) & 0xFFFFFFFF) for v in run))
            else:
                body.extend(word(7) + struct.pack('<I', len(run)) + b''.join(struct.pack('<f', float(v)) for v in run))
        run_kind, run = None, []

    i = 0
    while i < len(items):
        kind, value = items[i]
        if kind in ('int', 'float') and depth_in_template == 0:
            if run_kind is not None and run_kind != kind:
                flush()
            run_kind = kind
            run.append(value)
            i += 1
            continue
        if kind == 'punct' and value in ',;' and depth_in_template == 0:
            i += 1
            continue
        flush()
        if kind == 'name' and value == 'template':
            depth_in_template = -1  # until its opening brace
            body.extend(word(31))
        elif kind == 'name' and depth_in_template > 0 and value in KEYWORDS:
            body.extend(word(KEYWORDS[value]))
        elif kind == 'name':
            encoded = value.encode('latin-1')
            body.extend(word(1) + struct.pack('<I', len(encoded)) + encoded)
        elif kind == 'string':
            encoded = value.encode('latin-1')
            closing = items[i + 1][1] if i + 1 < len(items) and items[i + 1][0] == 'punct' else ';'
            body.extend(word(2) + struct.pack('<I', len(encoded)) + encoded + word(PUNCT[closing if closing in ',;' else ';']))
            if closing in ',;':
                i += 1
        elif kind == 'guid':
            body.extend(word(5) + guid_bytes(value))
        elif kind == 'int':
            body.extend(word(3) + struct.pack('<I', int(value)))
        elif kind == 'punct':
            if value == '{' and depth_in_template != 0:
                depth_in_template = depth_in_template + 1 if depth_in_template > 0 else 1
            elif value == '}' and depth_in_template > 0:
                depth_in_template -= 1
            body.extend(word(PUNCT[value]))
        else:
            raise ValueError(kind)
        i += 1
    flush()
    return bytes(body)


def compress(header, body, block=32768):
    out = bytearray(header)
    out.extend(struct.pack('<I', len(body) + 16))
    for at in range(0, len(body), block):
        chunk = body[at:at + block]
        window = body[max(0, at - 32768):at]
        packer = zlib.compressobj(9, zlib.DEFLATED, -15, 8, zlib.Z_DEFAULT_STRATEGY, window) if window else \
            zlib.compressobj(9, zlib.DEFLATED, -15)
        packed = packer.compress(chunk) + packer.flush()
        out.extend(struct.pack('<HH', len(chunk), len(packed) + 2) + b'CK' + packed)
    return bytes(out)


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent
    text = (folder / 'exported.x').read_bytes()
    assert text[:16] == b'xof 0303txt 0032'
    body = binary(text[16:].decode('latin-1'))
    (folder / 'exported-bin.x').write_bytes(b'xof 0303bin 0032' + body)
    (folder / 'exported-tzip.x').write_bytes(compress(b'xof 0303tzip0032', text[16:]))
    (folder / 'exported-bzip.x').write_bytes(compress(b'xof 0303bzip0032', body))


if __name__ == '__main__':
    main()
