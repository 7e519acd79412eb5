# SPDX-License-Identifier: GPL-2.0-or-later
"""The page's printout read back as a reader gets it: a PDF checked with
poppler's tools (pdfinfo, pdftotext, pdfimages) and rendered with pdftoppm.

The picture is rendered at four times its own resolution: poppler smooths an
image drawn at less than four times its size, so only there does every
pixel of the picture come out as a block of its own colour, which is then
compared with lokatrix-script's print handout of the same keys.
"""

import os
import re
import subprocess

from PIL import Image, ImageChops

# The picture in the printout: lokatrix-script's --scale=3 --print handout,
# 1920 x 1440 pixels on 604 x 453 CSS pixels.
PICTURE_SCALE = 3
PICTURE_WIDTH, PICTURE_HEIGHT = 640 * PICTURE_SCALE, 480 * PICTURE_SCALE
PICTURE_CSS_WIDTH = 604
# Rendered at four times the picture's own resolution, in bands of rows.
RENDER_FACTOR = 4
RENDER_DPI = RENDER_FACTOR * PICTURE_WIDTH * 96 / PICTURE_CSS_WIDTH
BAND_ROWS = 480
A4_POINTS = (595.0, 842.0)


def run(arguments):
    return subprocess.run(arguments, check=True, capture_output=True).stdout.decode()


def pdf_info(path):
    """pdfinfo's fields by name."""
    return dict(line.split(':', 1) for line in run(['pdfinfo', path]).splitlines() if ':' in line)


def page_size(info):
    width, height = re.match(r'\s*([\d.]+) x ([\d.]+) pts', info['Page size']).groups()
    return float(width), float(height)


def page_text(path):
    """The PDF's text with runs of blanks made one."""
    return ' '.join(run(['pdftotext', path, '-']).split())


def images(path):
    """pdfimages' list: each image's width, height and encoding."""
    rows = run(['pdfimages', '-list', path]).splitlines()[2:]
    return [(int(row.split()[3]), int(row.split()[4]), row.split()[8]) for row in rows]


def render(path, stem, left, top, width, height):
    """A part of the first page at the picture's rendering resolution, as
    STEM.ppm; without antialiasing of edges, which would blend the
    picture's border with the paper."""
    run(['pdftoppm', '-aaVector', 'no', '-r', repr(RENDER_DPI), '-singlefile', '-f', '1', '-l', '1',
         '-x', str(left), '-y', str(top), '-W', str(width), '-H', str(height), path, stem])


def first_ink(picture):
    """The first row holding a pixel that is not paper white, and the first
    such pixel in it."""
    rgb = picture.convert('RGB')
    box = ImageChops.difference(rgb, Image.new('RGB', rgb.size, (255, 255, 255))).getbbox()
    if box is None:
        return None
    top = box[1]
    row = rgb.crop((0, top, rgb.width, top + 1))
    left = ImageChops.difference(row, Image.new('RGB', row.size, (255, 255, 255))).getbbox()[0]
    return left, top


def rendered_picture_differences(path, reference, scratch):
    """Renders the page's picture at four times its resolution and compares
    it with the reference handout, each pixel as a four by four block; the
    number of pixels that differ, and a note of where."""
    reference = reference.convert('RGB')
    ref_left, ref_top = first_ink(reference)
    # Where the picture begins: found from its first ink in a render of the
    # top of the page.
    top_band = os.path.join(scratch, 'top')
    search = int(RENDER_DPI * 2)  # the first two inches
    render(path, top_band, 0, 0, int(RENDER_DPI * 8.27), search)
    ink = first_ink(Image.open(top_band + '.ppm'))
    os.remove(top_band + '.ppm')
    left = ink[0] - ref_left * RENDER_FACTOR
    top = ink[1] - ref_top * RENDER_FACTOR
    differing = 0
    notes = []
    for band_top in range(0, PICTURE_HEIGHT, BAND_ROWS):
        band = os.path.join(scratch, 'band')
        rows = min(BAND_ROWS, PICTURE_HEIGHT - band_top)
        render(path, band, left, top + band_top * RENDER_FACTOR, PICTURE_WIDTH * RENDER_FACTOR,
               rows * RENDER_FACTOR)
        rendered = Image.open(band + '.ppm').convert('RGB')
        wanted = reference.crop((0, band_top, PICTURE_WIDTH, band_top + rows)).resize(
            rendered.size, Image.NEAREST)
        difference = ImageChops.difference(rendered, wanted).convert('L').point(
            lambda value: 255 if value else 0)
        count = difference.histogram()[255]
        if count:
            notes.append('rows %d-%d: %s' % (band_top, band_top + rows, difference.getbbox()))
        differing += count
        os.remove(band + '.ppm')
    return differing, '; '.join(notes), (left, top)
