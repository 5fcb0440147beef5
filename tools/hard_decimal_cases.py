#!/usr/bin/env python3
# The rows of the hard-case table in tests/decimal_conversion_test.cpp: exact
# halfway points between doubles, the subnormal and overflow edges, long runs
# of nines and zeros, exponents far out of range. Each expected double comes
# from Python's float(), which rounds correctly (David Gay's algorithm), and
# exact fractions; never from the program.
#
#   tools/hard_decimal_cases.py               prints the rows, to paste into the test
#   tools/hard_decimal_cases.py --check FILE  fails unless FILE's table holds
#                                             exactly these rows (a CTest test)
from fractions import Fraction
import re, struct, sys
def exact_dec(fr):
    # exact decimal expansion of a dyadic rational as a plain string
    num, den = fr.numerator, fr.denominator
    k = 0
    while den != 1:
        assert den % 2 == 0
        den //= 2; num *= 5; k += 1
    s = str(num)
    if k == 0: return s
    s = s.rjust(k+1, '0')
    return s[:-k] + '.' + s[-k:]
def sci(s):
    # "0.000ddd" -> "d.dd e-N" ; plain integers and short ones unchanged
    if not s.startswith("0.") : return s
    frac = s[2:]
    z = len(frac) - len(frac.lstrip("0"))
    d = frac[z:]
    return d[0] + "." + d[1:] + "e-" + str(z+1)
def bits(x): return struct.unpack('<Q', struct.pack('<d', x))[0]
def fl(s):
    # correctly rounded by Python (Gay's algorithm), an independent oracle
    try:
        v = float(s)
    except OverflowError:
        return None
    if v == float('inf'): return None
    return v
maxd = 1.7976931348623157e308
cases = []
sub = Fraction(1, 2**1074)
cases.append(("2^-1075: halfway between zero and the smallest subnormal", exact_dec(sub/2)))
cases.append(("just above 2^-1075", exact_dec(sub/2) + "000000001"))
cases.append(("3 x 2^-1075: a tie between one and two units", exact_dec(3*sub/2)))
cases.append(("5 x 2^-1075: a tie between two and three units", exact_dec(5*sub/2)))
largest_sub = Fraction(2**52-1, 2**1074); smallest_norm = Fraction(2**52, 2**1074)
cases.append(("the largest subnormal", exact_dec(largest_sub)))
cases.append(("halfway between the largest subnormal and the smallest normal", exact_dec((largest_sub+smallest_norm)/2)))
h = exact_dec((largest_sub+smallest_norm)/2)
cases.append(("that halfway point less one unit in its last digit", h[:-1] + str(int(h[-1])-1)))
cases.append(("the smallest normal", exact_dec(smallest_norm)))
M = Fraction(maxd)
cases.append(("the largest double", exact_dec(M)))
half_above = M + Fraction(2**970)
cases.append(("halfway above the largest double", exact_dec(half_above)))
ha = exact_dec(half_above)
cases.append(("just below halfway above the largest double", str(int(ha) - 1)))
cases.append(("just below halfway, as 800 digits and more", str(int(ha)-1) + "." + "9"*600))
one_tie = Fraction(1) + Fraction(1, 2**53)
cases.append(("1 + 2^-53, a tie, rounds to even", exact_dec(one_tie)))
cases.append(("1 + 3 x 2^-53, a tie, rounds to even (up)", exact_dec(Fraction(1)+Fraction(3, 2**53))))
cases.append(("2^53 + 1", "9007199254740993"))
cases.append(("2^53 + 1 and a little", "9007199254740993." + "0"*700 + "1"))
cases.append(("a run of 800 nines below one", "0." + "9"*800))
cases.append(("a run of nines, twenty digits", "99999999999999999999"))
cases.append(("a long run of zeros between digits", "1" + "0"*790 + "1e-790"))
cases.append(("0.1 with 19 digits", "0.1000000000000000055511151231257827"))
cases.append(("a 19-digit integer just below 2^64", "18446744073709551615"))
cases.append(("a 20-digit integer at 2^64", "18446744073709551616"))
cases.append(("the fast quotient's largest power", "1234567890123456789e-27"))
cases.append(("one past it", "1234567890123456789e-28"))
cases.append(("the fast product's largest power", "1234567890123456789e27"))
cases.append(("one past it", "1234567890123456789e28"))
cases.append(("far beyond range, up", "1e99999999999999999"))
cases.append(("far beyond range, down", "1e-99999999999999999"))
cases.append(("zeros far beyond range", "0e99999999999999999"))
def rows():
    # (comment, token, out of range, bits of the double)
    for name, tok in cases:
        tok = sci(tok) if tok.startswith("0.000") else tok
        v = fl(tok)
        yield (name, tok, v is None, 0 if v is None else bits(v))

def print_rows():
    for name, tok, out_of_range, value_bits in rows():
        # wrap long tokens
        parts = [tok[i:i+96] for i in range(0, len(tok), 96)]
        lit = "\n         ".join('"%s"' % p for p in parts)
        if out_of_range:
            print('    // %s\n    {%s,\n     true, 0},' % (name, lit))
        else:
            print('    // %s\n    {%s,\n     false, 0x%016XU},' % (name, lit, value_bits))

def table_rows(text):
    # The rows of the table in a C++ source, as rows() gives them: each a
    # comment line, then the token as adjacent string literals, the flag and
    # the bits.
    start = text.index("const hard_case hard_cases[] = {")
    body = text[start:text.index("\n};", start)]
    row = re.compile(r'//\s*(.*?)\s*\n\s*\{((?:\s*"[^"\\]*")+)\s*,\s*(true|false)\s*,\s*(0x[0-9A-Fa-f]+U?|0)\s*\}')
    found = []
    for m in row.finditer(body):
        token = "".join(re.findall(r'"([^"]*)"', m.group(2)))
        found.append((m.group(1), token, m.group(3) == "true", int(m.group(4).rstrip("Uu"), 0)))
    return found

def check(path):
    with open(path, encoding="utf-8") as f:
        actual = table_rows(f.read())
    expected = list(rows())
    def shown(row):
        name, tok, out_of_range, value_bits = row
        return "%s: %s, %s, 0x%016X" % (name, tok, "out of range" if out_of_range else "in range", value_bits)
    for i, (want, have) in enumerate(zip(expected, actual)):
        if want != have:
            print("%s: row %d differs from the script's\n  script: %s\n  table:  %s" % (path, i + 1, shown(want), shown(have)))
            return 1
    if len(actual) != len(expected):
        print("%s: the table has %d rows, the script %d" % (path, len(actual), len(expected)))
        return 1
    print("%s: the table's %d rows are the script's" % (path, len(actual)))
    return 0

if len(sys.argv) == 3 and sys.argv[1] == "--check":
    sys.exit(check(sys.argv[2]))
elif len(sys.argv) == 1:
    print_rows()
else:
    sys.exit("usage: hard_decimal_cases.py [--check FILE]")
