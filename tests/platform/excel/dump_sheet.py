"""Prints the first worksheet of a workbook as JSON, read by tools other than ours:
an .xls through xlrd (strict about the compound file and the records), an .xlsx
straight from its XML parts.

Output: {"sheets": n, "rows": [[cell, ...], ...], "bold": [[row, column], ...]}, rows
padded to one width, each cell one of ["s", text], ["n", number, format code],
["d", "dd.mm.yyyy"], ["e"]; "bold" lists the cells holding a value in a bold font, 0-based.
"""
import datetime
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET


def date_text(serial):
    day = datetime.date(1899, 12, 30) + datetime.timedelta(days=int(serial))
    return day.strftime('%d.%m.%Y')


def read_xls(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True, logfile=sys.stderr, verbosity=0)
    sheet = book.sheet_by_index(0)
    codes = [book.format_map[xf.format_key].format_str for xf in book.xf_list]
    dates = {}

    def date(serial):
        if serial not in dates:
            y, m, d = xlrd.xldate_as_tuple(serial, book.datemode)[:3]
            dates[serial] = '%02d.%02d.%04d' % (d, m, y)
        return dates[serial]

    def cell(kind, value, xf):
        if kind == xlrd.XL_CELL_TEXT:
            return ['s', value]
        if kind == xlrd.XL_CELL_DATE:
            return ['d', date(value)]
        if kind == xlrd.XL_CELL_NUMBER:
            return ['n', value, codes[xf]]
        return ['e']

    rows = []
    bold = []
    for r in range(sheet.nrows):
        xfs = [sheet.cell_xf_index(r, c) for c in range(sheet.ncols)]
        rows.append([cell(*c) for c in zip(sheet.row_types(r), sheet.row_values(r), xfs)])
        for c, xf in enumerate(xfs):
            if rows[r][c] != ['e'] and book.font_list[book.xf_list[xf].font_index].weight >= 700:
                bold.append([r, c])
    return book.nsheets, rows, bold


MAIN = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
BUILT_IN_FORMATS = {0: 'General', 4: '#,##0.00'}


def column_index(ref):
    index = 0
    for letter in re.match('[A-Z]+', ref).group():
        index = index * 26 + ord(letter) - ord('A') + 1
    return index - 1


def read_xlsx(path):
    with zipfile.ZipFile(path) as z:
        sheets = len(ET.fromstring(z.read('xl/workbook.xml')).find(MAIN + 'sheets'))
        styles = ET.fromstring(z.read('xl/styles.xml'))
        codes = dict(BUILT_IN_FORMATS)
        for fmt in styles.iter(MAIN + 'numFmt'):
            codes[int(fmt.get('numFmtId'))] = fmt.get('formatCode')
        cell_xfs = list(styles.find(MAIN + 'cellXfs').iter(MAIN + 'xf'))
        xf_codes = [codes.get(int(xf.get('numFmtId', '0')), '?') for xf in cell_xfs]
        bold_fonts = [font.find(MAIN + 'b') is not None and font.find(MAIN + 'b').get('val', '1') not in ('0', 'false')
                      for font in styles.find(MAIN + 'fonts').iter(MAIN + 'font')]
        xf_bold = [bold_fonts[int(xf.get('fontId', '0'))] for xf in cell_xfs]
        shared = []
        if 'xl/sharedStrings.xml' in z.namelist():
            for si in ET.fromstring(z.read('xl/sharedStrings.xml')).iter(MAIN + 'si'):
                shared.append(''.join(t.text or '' for t in si.iter(MAIN + 't')))
        sheet = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))

    def cell(c):
        kind = c.get('t')
        value = c.find(MAIN + 'v')
        if kind == 'inlineStr':
            return ['s', ''.join(t.text or '' for t in c.iter(MAIN + 't'))]
        if kind == 's':
            return ['s', shared[int(value.text)]]
        if value is None:
            return ['e']
        code = xf_codes[int(c.get('s', '0'))]
        if 'yy' in code.lower():
            return ['d', date_text(float(value.text))]
        return ['n', float(value.text), code]

    rows = []
    bold = []
    for row in sheet.iter(MAIN + 'row'):
        r = int(row.get('r')) - 1
        while len(rows) <= r:
            rows.append([])
        for c in row.iter(MAIN + 'c'):
            col = column_index(c.get('r'))
            while len(rows[r]) <= col:
                rows[r].append(['e'])
            rows[r][col] = cell(c)
            if rows[r][col] != ['e'] and xf_bold[int(c.get('s', '0'))]:
                bold.append([r, col])
    width = max((len(row) for row in rows), default=0)
    return sheets, [row + [['e']] * (width - len(row)) for row in rows], bold


path = sys.argv[1]
sheets, rows, bold = (read_xlsx if path.endswith('.xlsx') else read_xls)(path)
# dumps, unlike dump, runs in C.
sys.stdout.write(json.dumps({'sheets': sheets, 'rows': rows, 'bold': bold}, separators=(',', ':')))
