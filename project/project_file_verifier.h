// An independent reading of a project file for the tests, in Python: it checks the line
// ends, recomputes the salted SHA-256 of the checksum line, walks every section by its
// count and decodes every record with the standard library's query-string parser. Each
// record comes back as one line "section|key=value|..." with the values decoded, and the
// walk fails on anything it cannot account for.
#pragma once

#include <string>
#include <vector>

#include "project/project_checksum.h"
#include "testsupport/test_support.h"

namespace qmtest {

inline const char kProjectFileVerifier[] = R"PY(
import hashlib, re, sys
from urllib.parse import parse_qsl

path, salt = sys.argv[1], sys.argv[2].encode()
data = open(path, 'rb').read()
assert b'\r' not in data, 'carriage return in the file'
assert data.endswith(b'\n'), 'no line feed at the end'
lines = data[:-1].split(b'\n')
check = lines[-1]
assert re.fullmatch(rb'checksum=[0-9a-f]{64}', check), 'bad checksum line'
body = data[:len(data) - len(check) - 1]
assert hashlib.sha256(body + salt).hexdigest().encode() == check[9:], 'checksum mismatch'
out = ['checksum ok']
text = [l.decode('utf-8') for l in lines[:-1]]
at = 0

def take():
    global at
    assert at < len(text), 'file ends early'
    at += 1
    return text[at - 1]

raw_ok = re.compile(r'[A-Za-z0-9\-_.!~%]*')
def record(section, line, encoded=True):
    fields = parse_qsl(line, keep_blank_values=True, strict_parsing=True, errors='strict')
    if encoded:
        for pair in line.lstrip('&').split('&'):
            value = pair.split('=', 1)[1]
            assert raw_ok.fullmatch(value) and not re.search(r'%(?![0-9A-F]{2})', value), 'raw text ' + pair
    out.append('|'.join([section] + [k + '=' + v for k, v in fields]))
    return dict(fields)

def header(name, extra=None):
    line = take()
    m = re.fullmatch(name + r'=(-?\d+)' + (extra or ''), line)
    assert m, 'header ' + name + ': ' + line
    out.append('section ' + line)
    return int(m.group(1))

header('version')
header('hindex')
for i in range(header('securitybookmarks')):
    out.append('bookmarkdata ' + take())
for i in range(header('folders')):
    record('bin', take())
for i in range(header('clips', r'&relativepaths=[01]')):
    record('clip', take())
sections = [('tracks', 'track'), ('trackclips', 'trackclip'), ('subtitletracks', 'subtitletrack'),
            ('subtitleclips', 'subtitleclip'), ('transitions', 'transition'), ('effectchains', 'effectchain')]
for name, kind in sections:
    for i in range(header(name)):
        record(kind, take())
for i in range(header('groups')):
    first = take()
    second = take()
    assert re.fullmatch(r'&hsequence=\d+', second), 'group line ' + second
    record('group', first + second)
for i in range(header('bookmarks')):
    record('bookmark', take())
assert at == len(text), 'lines after the bookmarks'
print('\n'.join(out))
)PY";

// The verifier's lines for the file at path.
inline std::vector<std::string> VerifyProjectFile(const std::string& path) {
  ToolResult r = RunTool({"python3", "-c", kProjectFileVerifier, path, kQMProjectChecksumSalt});
  std::vector<std::string> lines;
  if (r.exitCode != 0) {
    lines.push_back("verifier failed: " + r.err);
    return lines;
  }
  size_t start = 0;
  for (size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(r.out.substr(start, end - start));
  }
  return lines;
}

}  // namespace qmtest
