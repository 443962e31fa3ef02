#!/usr/bin/env python3
"""Builds the string table sources from the product text document given as argv[1].

Writes core/string_ids.h and core/string_table_data.cpp. Run again whenever the
texts change; the output is committed.
"""
import re, sys, unicodedata
from collections import defaultdict

src = open(sys.argv[1], encoding='utf-8').read()
lines = src.split('\n')
found = defaultdict(list)

def add(i, t):
    i = int(i)
    if 13000 <= i <= 14999:
        found[i].append(t)

Q = r'"((?:[^"\n]|"(?=[^"\n]*"\s*(?:\)|,|\||$)))*?)"'
# "text" (14219)  and  "text" (14219, ...)  and  "text" (string 14219)
for m in re.finditer(r'"([^"\n]{0,800}?)" \((?:string )?(\d{5})[,;)]', src): add(m.group(2), m.group(1))
# (14219) "text"
for m in re.finditer(r'\((\d{5})\) "([^"\n]{0,800}?)"', src): add(m.group(1), m.group(2))
# 14219 "text"  /  string 14219, "text"
for m in re.finditer(r'(?<![\d.])(\d{5}),? "([^"\n]{0,800}?)"', src): add(m.group(1), m.group(2))
# 14232 and 14236 "text"
for m in re.finditer(r'(?<![\d.])(\d{5}) and (\d{5}) "([^"\n]{0,800}?)"', src):
    add(m.group(1), m.group(3)); add(m.group(2), m.group(3))
# | 14219 | "text" |   and   | 14219 | name | "text" |
for m in re.finditer(r'\| (\d{5}) \| "([^"\n]*)"(?: \([^)|\n]*\))? \|', src): add(m.group(1), m.group(2))
# "Sin titulo", string 14200
for m in re.finditer(r'"([^"\n]{0,200}?)", string (\d{5})', src): add(m.group(2), m.group(1))
# | "DEFAULT" | 14463 | "Defecto" | 14467 |  (text then id columns)
for m in re.finditer(r'\| "([^"\n]*)" \| (\d{5}) \| "([^"\n]*)" \| (\d{5}) \|', src):
    add(m.group(2), m.group(1)); add(m.group(4), m.group(3))
# "a" and "b" (14103, 14104)
for m in re.finditer(r'"([^"\n]*)" and "([^"\n]*)" \((\d{5}), (\d{5})\)', src):
    add(m.group(3), m.group(1)); add(m.group(4), m.group(2))
# A / B pairs: | 14337 / 14341 | "<status>" / "</status>" |
for m in re.finditer(r'\| (\d{5}) / (\d{5}) \| "([^"\n]*)" / "([^"\n]*)"', src):
    add(m.group(1), m.group(3)); add(m.group(2), m.group(4))

def quoted(s):
    return re.findall(r'"([^"\n]*)"', s)

def seq(first, texts):
    for k, t in enumerate(texts):
        add(first + k, t)

# Enumerations by a base id: "13103 + column: "a", "b" ..." and table rows "| 14296 + pass | "a", "b" |"
for m in re.finditer(r'(\d{5}) \+ (?:column|pass|mode)[:|]? ?\|? ?((?:"[^"\n]*"(?:, | or |, or )?)+)', src):
    seq(int(m.group(1)), quoted(m.group(2)))
# "a", "b", "c" or "d" (string 14253, 14255, 14255, 14257...)
for m in re.finditer(r'((?:"[^"\n]*",? (?:or |and )?)+)\((?:strings? )?((?:\d{5}(?:, |; )?)+)', src):
    texts = quoted(m.group(1)); ids = re.findall(r'\d{5}', m.group(2))
    if len(texts) == len(ids) and len(ids) > 1:
        for i, t in zip(ids, texts): add(i, t)
# Titles 14100–14105 ("Nombre", ...)
for m in re.finditer(r'(\d{5})[–-](\d{5}) \(((?:"[^"\n]*",? ?)+)\)', src):
    seq(int(m.group(1)), quoted(m.group(3)))
# "... (14100 to 14105)" after a quoted list
for m in re.finditer(r'((?:"[^"\n]*",? (?:and )?)+)\((\d{5}) to (\d{5})\)', src):
    t = quoted(m.group(1)); a, b = int(m.group(2)), int(m.group(3))
    if len(t) == b - a + 1: seq(a, t)
# The dialog title is string 14210 + mode: "Abrir", ...
for m in re.finditer(r'string (\d{5}) \+ mode: ((?:"[^"\n]*",? ?)+)', src):
    seq(int(m.group(1)), quoted(m.group(2)))
# Camera type texts, in code order (string ids 14318 to 14329): "Fijo", ...
for m in re.finditer(r'string ids (\d{5}) to (\d{5})\): ((?:"[^"\n]*",? ?)+)', src):
    seq(int(m.group(1)), quoted(m.group(3)))

# Tables whose header names a range for one column: (14375..14383), 14505–14511, 14514–14518, 14543–14556
def table_after(lineno):
    rows = []
    k = lineno
    while k < len(lines) and not lines[k].startswith('|'): k += 1
    header = lines[k]; k += 2
    while k < len(lines) and lines[k].startswith('|'):
        rows.append([c.strip() for c in lines[k].strip().strip('|').split('|')]); k += 1
    return [c.strip() for c in header.strip().strip('|').split('|')], rows

for n, line in enumerate(lines):
    for m in re.finditer(r'\((?:strings )?(\d{5})\.\.(\d{5})\)', line):
        if not line.startswith('|'): continue
        cols = [c.strip() for c in line.strip().strip('|').split('|')]
        col = next(i for i, c in enumerate(cols) if m.group(0) in c)
        k = n + 2; first = int(m.group(1))
        while k < len(lines) and lines[k].startswith('|'):
            cells = [c.strip() for c in lines[k].strip().strip('|').split('|')]
            t = quoted(cells[col]);
            if t: add(first, t[0])
            first += 1; k += 1
    m = re.search(r'(?:titles from strings|list texts) (\d{5})[–-](\d{5})', line)
    if m:
        header, rows = table_after(n + 1)
        col = next(i for i, c in enumerate(header) if c in ('Title', 'List text'))
        first = int(m.group(1))
        for r in rows:
            t = quoted(r[col])
            if t: add(first, t[0]); first += 1

# Map page event names and hints: strings 14395..14426 and 13140..13166 are a table
# of name/hint pairs; "void" is 14427.
m = re.search(r'The names are strings (\d{5}) to (\d{5}) in table order', src)
if m:
    start = src.rfind('\n\n', 0, m.start(), )
    # the table precedes the sentence
    end_line = src[:m.start()].count('\n')
    k = end_line - 1
    while k > 0 and not lines[k].startswith('|'): k -= 1
    table = []
    while k > 0 and lines[k].startswith('|'): table.insert(0, lines[k]); k -= 1
    # Table order runs down the left pair of columns, then down the right pair.
    pairs = []
    for j in (0, 2):
        for row in table[2:]:
            cells = [c.strip() for c in row.strip().strip('|').split('|')]
            for q, name in enumerate(re.findall(r'`(\w+)`', cells[j]) + re.findall(r'`(\w+)`', cells[j + 1])):
                pairs.append((name, cells[j + 1] if q == 0 else ''))
    names = [p[0] for p in pairs]
    hints = [p[1] for p in pairs]
    first = int(m.group(1))
    if len(names) == int(m.group(2)) - first + 1:
        seq(first, names)
        for k2, h in enumerate(hints[:27]):
            mm = re.match(r'(\d{5}) "([^"]*)"', h)
            if mm: add(mm.group(1), mm.group(2))
    add(14427, 'void')

# Texts that hold double quotes themselves: "String 14361, the ...: "<style type="text/css">..."." and
# "string 14359, "<script src="file:///%s" ...>\r\n", with ...". The text runs to the last quote before the
# sentence goes on, so it replaces what the patterns above cut at its first inner quote.
for m in re.finditer(r'[Ss]tring (\d{5})(?:, [^"\n]*?:|,) "([^\n]*)"(?=, with |\.?$)', src, re.M):
    if '"' in m.group(2):
        found[int(m.group(1))] = [m.group(2)]

# Places where the prose pairs texts and ids in a way the patterns above misread.
OVERRIDES = {
    14103: 'Telf', 14104: 'Comentario', 14316: 'Velocidad', 14317: 'C\u00e1mara', 14471: 'Icono',
    14253: 'Escritorio', 14255: 'Mis Documentos', 14256: 'Documentos Compartidos',
    14257: 'Documentos Compartidos',
    14463: 'DEFAULT', 14464: 'CELL', 14465: 'WORK', 14466: 'HOME',
}
for i, t in OVERRIDES.items():
    found[i] = [t.encode().decode('unicode_escape') if '\\u' in t else t]

# Texts the document describes in words rather than quotes, and the ones it leaves to us.
EXTRA = {
    13000: 'Crear, abrir, guardar, importar y exportar archivos POI',
    13001: 'Editar, ordenar y comprobar los POIs de la tabla',
    13002: 'Consultar y corregir las posiciones de los POIs',
    13003: 'Mapas, dispositivo GPS y opciones del programa',
    13004: 'Ayuda e informaci\u00f3n sobre el programa',
    14206: 'https://www.tomtom.com/',
    14207: 'https://www.tomtomforums.com/',
    14208: 'https://quillmap.github.io/',
    14209: 'mailto:quillmap-maintainers@users.noreply.github.com?subject=Quillmap',
    14285: '<?xml version="1.0" encoding="UTF-8"?>\\r\\n<kml xmlns="http://www.opengis.net/kml/2.2">\\r\\n<Document>\\r\\n',
    14456: '<?xml version="1.0" encoding="utf-8"?>\\r\\n<gpx version="1.1" creator="Quillmap" xmlns="http://www.topografix.com/GPX/1/1" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd">\\r\\n',
    14457: '<wpt lat="%s" lon="%s">\\r\\n',
    # Service paths: the caller puts the endpoint's scheme and host in front.
    14264: '/download/Ephemeris.cab?type=ephemeris&eeProvider=globalLocate&devicecode=1',
    14265: '/download/Ephemeris.cab?type=ephemeris&eeProvider=SiRFStarIII&devicecode=2',
    14331: '/maps/api/geocode/xml?address=%s&sensor=false',
    14332: '/maps/api/geocode/xml?latlng=%s,%s&sensor=false',
    # The first %s is the map script endpoint (scheme and host), the second the map language code.
    14358: '<script src="%s/maps?file=api&v=2&key='
           'M9zCR8gI3CbzZQPEw_u-oggNCKU_0KKoJ38DDum_0oLW5o_ofWmlfdsxbPJhU_E5FUZji8TLIWUf1KFIsiL9jv'
           '&hl=%s" type="text/javascript"></script>\\r\\n',
}
for i, t in EXTRA.items():
    if i not in found:
        found[i] = [t.encode().decode('unicode_escape') if '\\u' in t else t]

# Hand-written texts: command hints (id N) and toolbar labels (13000 + N).
import os
extra_path = os.path.join(os.path.dirname(__file__), '..', 'resources', 'strings_extra.tsv')
for line in open(extra_path, encoding='utf-8'):
    if line.startswith('#') or not line.strip(): continue
    i, t = line.rstrip('\n').split('\t', 1)
    if int(i) not in found:
        found[int(i)] = [t]  # hints live below 13000

# Resolve: the first text seen wins, but say when texts differ.
table = {}
for i, ts in sorted(found.items()):
    uniq = list(dict.fromkeys(ts))
    if len(uniq) > 1:
        sys.stderr.write(f'{i}: differing texts {uniq}\n')
    table[i] = uniq[0]

def c_escape(t):
    # The texts show C escapes (\n, \r\n, \t) literally: keep them as escapes.
    out = []
    i = 0
    while i < len(t):
        ch = t[i]
        if ch == '\\' and i + 1 < len(t) and t[i + 1] in 'nrt\\"':
            out.append('\\' + t[i + 1]); i += 2; continue
        if ch == '\\': out.append('\\\\')
        elif ch == '"': out.append('\\"')
        elif ord(ch) > 126: out.append('\\u%04X' % ord(ch))
        else: out.append(ch)
        i += 1
    return ''.join(out)

def slug(t):
    t = re.sub(r'\\[nrt]', ' ', t)
    t = unicodedata.normalize('NFKD', t)
    words = re.findall(r'[A-Za-z0-9]+', t.encode('ascii', 'ignore').decode())
    return ''.join(w[:1].upper() + w[1:] for w in words[:6])

# Names come from a hand-kept list so that they say what a text is for; a new text needs a
# new line there. Command hints (below 13000) are found by command number and need none.
names_path = os.path.join(os.path.dirname(__file__), '..', 'resources', 'string_names.tsv')
names = {}
errors = []
for n, line in enumerate(open(names_path, encoding='utf-8'), 1):
    if line.startswith('#') or not line.strip(): continue
    i, name = line.rstrip('\n').split('\t')
    i = int(i)
    if not re.fullmatch(r'k[A-Z][A-Za-z0-9]*', name): errors.append(f'string_names.tsv:{n}: bad name {name!r}')
    if i in names: errors.append(f'string_names.tsv:{n}: id {i} named twice')
    if i not in table: errors.append(f'string_names.tsv:{n}: id {i} is not in the table')
    names[i] = name
for name in {v for v in names.values() if list(names.values()).count(v) > 1}:
    errors.append(f'string_names.tsv: name {name} used for more than one id')
for i in sorted(table):
    if i >= 13000 and i not in names: errors.append(f'string_names.tsv: id {i} has no name')
if errors:
    sys.stderr.write('\n'.join(errors) + '\n')
    sys.exit(1)

with open('core/string_ids.h', 'w') as f:
    f.write('#pragma once\n// Generated by scripts/extract_strings.py: one constant per string-table id, named in\n')
    f.write('// resources/string_names.tsv.\n\n')
    f.write('namespace quill::msg {\n\n')
    for i in sorted(names):
        f.write(f'inline constexpr int {names[i]} = {i};\n')
    f.write('\n}  // namespace quill::msg\n')

with open('core/string_table_data.cpp', 'w') as f:
    f.write('// Generated by scripts/extract_strings.py: the program\'s texts by id.\n')
    f.write('#include "core/string_table_data.h"\n\nnamespace quill {\n\n')
    f.write('const StringEntry kStringTable[] = {\n')
    for i in sorted(table):
        f.write(f'    {{{i}, u"{c_escape(table[i])}"}},\n')
    f.write('};\n\nconst std::size_t kStringTableSize = sizeof(kStringTable) / sizeof(kStringTable[0]);\n\n}  // namespace quill\n')
# Menu item texts by command number, from the command table.
menu = {}
start = src.index('| N | Menu text | Key | Carried out by |')
for line in src[start:].split('\n')[2:]:
    if not line.startswith('|'): break
    cells = [c.strip() for c in line.strip().strip('|').split('|')]
    if re.fullmatch(r'\d{4}', cells[0]):
        t = re.match(r'"(.*)"', cells[1])
        if t: menu[int(cells[0])] = t.group(1)
# The help items share one row of the command table.
menu.setdefault(1058, 'TomTom')
menu.setdefault(1059, 'Foro de Usuarios')
menu.setdefault(1060, 'P\u00e1gina de Quillmap')
menu.setdefault(1061, 'Cantactar con Autor')
with open('core/string_table_data.cpp', 'a') as f:
    f.write('\nnamespace quill {\n\nconst StringEntry kMenuTexts[] = {\n')
    for i in sorted(menu):
        f.write(f'    {{{i}, u"{c_escape(menu[i])}"}},\n')
    f.write('};\n\nconst std::size_t kMenuTextsSize = sizeof(kMenuTexts) / sizeof(kMenuTexts[0]);\n\n}  // namespace quill\n')
print(len(table), 'strings', len(menu), 'menu texts', file=sys.stderr)
