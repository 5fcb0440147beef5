#!/usr/bin/env python3
# The tables of tests/plan_reference_test.cpp: the page's payment plan worked
# out a second way, in exact fractions (Python's fractions module), rounding
# written out digit by digit below; never from the program or the C++
# reference. The period's factors, and whole rows with monthly and yearly
# payments, interest from the loan, from graduation and from repayment, and
# grace: how each ends, its figures, its years, and one row's periods; and
# the same for rows with the options (simple interest, interest paid while
# studying, an extra and a one-off payment), with what the extras save.
#
#   tools/plan_cases.py               prints the tables, to paste into the test
#   tools/plan_cases.py --check FILE  fails unless FILE's tables are exactly
#                                     these (a CTest test); whitespace aside
import re
import struct
import sys
from fractions import Fraction

C = Fraction(0.01)  # the double nearest one hundredth, exactly
CAP_YEARS = 100


def round_bits(x, bits, lowest_exponent=None):
    # x rounded to `bits` significant bits, to nearest with ties to even; no
    # unit below 2^lowest_exponent when that is given.
    if x == 0:
        return Fraction(0)
    sign = -1 if x < 0 else 1
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()  # 2^e <= a < 2^(e+1) after the fix below
    if Fraction(2) ** e > a:
        e -= 1
    unit_exponent = e - bits + 1
    if lowest_exponent is not None:
        unit_exponent = max(unit_exponent, lowest_exponent)
    q = a / Fraction(2) ** unit_exponent
    n = q.numerator // q.denominator
    rest = q - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
        n += 1
    return sign * n * Fraction(2) ** unit_exponent


def rd64(x):
    return round_bits(x, 64)


def rd(x):
    r = round_bits(x, 53, -1074)
    assert abs(r) < Fraction(2) ** 1024, "the cases here stay finite"
    return r


def double_bits(x):
    value = float(x)
    assert Fraction(value) == x
    return struct.unpack("<Q", struct.pack("<d", value))[0]


def extended_fields(x):
    # x = significand * 2^(exponent - 63) with the significand's top bit set.
    assert x > 0
    e = x.numerator.bit_length() - x.denominator.bit_length()
    if Fraction(2) ** e > x:
        e -= 1
    significand = x / Fraction(2) ** (e - 63)
    assert significand.denominator == 1 and 2**63 <= significand < 2**64
    return int(significand), e


def amount(x):
    # Rounded to cents, half to even; a minus sign only on what is not 0.00.
    cents = x * 100
    n = cents.numerator // cents.denominator
    rest = cents - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
        n += 1
    assert abs(n) < 10**21, "plain amounts only"
    return "%s%d.%02d" % ("-" if n < 0 else "", abs(n) // 100, abs(n) % 100)


def factor(per_year, rate):
    period_rate = rd64(C * rate)
    if per_year == 12:
        period_rate = rd64(period_rate / 12)
    return rd64(period_rate + 1)


def period_rate(per_year, rate):
    period_rate = rd64(C * rate)
    if per_year == 12:
        period_rate = rd64(period_rate / 12)
    return period_rate


def stored(x):
    return rd(rd64(x))


def plan_row(per_year, interest_from, grace, rate, loan, payment, study_years, simple=False, pay_interest=False,
             extra=Fraction(0), lump=Fraction(0), lump_at=1):
    # simple: the loans P and the interest A apart in study and grace, A
    # added to P as repayment starts; pay_interest: each period of study and
    # grace where interest runs pays rd(i * B) where B > 0, adding nothing
    # (and then simple is compound); extra and lump: each repayment pays
    # rd(payment + extra), period lump_at rd(that + lump) where lump != 0.
    i = period_rate(per_year, rate)
    f = rd64(i + 1)
    simple = simple and not pay_interest
    p = Fraction(0)  # the loans, with compound interest added to them
    a = Fraction(0)  # simple interest, accrued apart

    def owed():
        return stored(p + a) if simple else p

    def interest_period():
        # The interest paid, or None.
        nonlocal p, a
        if pay_interest:
            return stored(i * p) if p > 0 else None
        if simple:
            a = stored(a + stored(i * p))
        else:
            p = stored(f * p)
        return None

    study = []
    study_paid = []
    for _ in range(study_years):
        paid = []
        if interest_from == "loan" and not simple and not pay_interest:
            s = rd64(p + loan)
            p = rd(rd64(f * s))
            for _ in range(per_year - 1):
                p = stored(f * p)
        else:
            p = stored(p + loan)
            for _ in range(per_year if interest_from == "loan" else 0):
                charged = interest_period()
                if charged is not None:
                    paid.append(charged)
        study.append(owed())
        study_paid.append(paid)
    graduation = owed()
    after = []  # [balance shown, paid or None, repayment]
    # Where nothing is owed at graduation the row ends there: no grace runs.
    for _ in range(grace if graduation > 0 else 0):
        charged = interest_period() if interest_from != "repayment" else None
        after.append([owed(), charged, False])
    accrued = a if simple and graduation > 0 else Fraction(0)
    b0 = owed()
    q = stored(payment + extra)
    q_lump = stored(q + lump) if lump != 0 else q
    b = b0
    repayment = []
    while b0 > 0 and b > 0 and len(repayment) < CAP_YEARS * per_year:
        pay = q_lump if lump != 0 and len(repayment) + 1 == lump_at else q
        w = stored(f * b)
        b = stored(w - pay)
        repayment.append((w, b, pay))
    if not b0 > 0:
        outcome, after = "nothing_owed", []
    elif b <= 0:
        outcome = "repaid"
    elif stored(repayment[0][0] - q) >= b0:
        outcome = "never_falls"
    else:
        outcome = "not_repaid"
    for k, (w, b, pay) in enumerate(repayment):
        last = outcome == "repaid" and k == len(repayment) - 1
        after.append([Fraction(0), w, True] if last else [b, pay, True])

    borrowed = study_years * loan
    interest_paid = [x for year in study_paid for x in year] + [x for _, x, r in after if not r and x is not None]
    paid = sum(interest_paid, Fraction(0)) + sum((x for _, x, r in after if r), Fraction(0))
    still_owed = Fraction(0) if outcome == "repaid" else (repayment[-1][1] if repayment else b0)
    figures = {
        "outcome": outcome,
        "periods": len(repayment),
        "graduation": graduation,
        "b0": b0,
        "accrued": accrued,
        "borrowed": amount(borrowed),
        "paid": amount(paid),
        "interest": amount(paid + still_owed - borrowed),
        "interest_value": paid + still_owed - borrowed,
        "still_owed": amount(still_owed),
        "first_interest": amount(repayment[0][0] - b0) if b0 > 0 else None,
        "last_payment": amount(repayment[-1][0]) if outcome == "repaid" else None,
        "interest_paid": amount(sum(interest_paid, Fraction(0))),
        "first_interest_paid": amount(interest_paid[0]) if interest_paid else None,
        "first_payment": (amount(repayment[0][0] if outcome == "repaid" and len(repayment) == 1 else repayment[0][2])
                          if repayment else None),
    }
    # Years: the study years, then the periods after graduation per_year to a year.
    years = []
    start = Fraction(0)
    for k, end in enumerate(study):
        year_paid = sum(study_paid[k], Fraction(0))
        years.append((k + 1, amount(end), amount(loan), amount(year_paid) if study_paid[k] else "",
                      amount(end - start - loan + year_paid)))
        start = end
    for first in range(0, len(after), per_year):
        group = after[first:first + per_year]
        end = group[-1][0]
        payments = [x for _, x, _ in group if x is not None]
        year_paid = sum(payments, Fraction(0))
        years.append((study_years + 1 + first // per_year, amount(end), "", amount(year_paid) if payments else "",
                      amount(end - start + year_paid)))
        start = end
    periods = []
    start = graduation
    for k, (end, x, _) in enumerate(after):
        periods.append((k + 1, amount(end), "" if x is None else amount(x), amount(end - start + (x or 0))))
        start = end
    return figures, years, periods


# (comment, per_year, interest_from, grace, rate, loan, payment, study_years,
#  whether its years are in the years table)
CASES = [
    ("monthly, interest from the loan", 12, "loan", 0, "5", "1000", "50", 4, True),
    ("monthly, from graduation, six months' grace", 12, "graduation", 6, "5", "1000", "50", 4, True),
    ("monthly, from repayment, six months' grace", 12, "repayment", 6, "3.5", "2500.5", "420.25", 3, True),
    ("monthly, from the loan, a year's grace", 12, "loan", 12, "7.25", "1234.56", "99.99", 2, True),
    ("yearly, from graduation, a year's grace", 1, "graduation", 1, "10", "1000", "600", 1, True),
    ("yearly, from repayment, three years' grace", 1, "repayment", 3, "4.5", "800", "333.33", 5, True),
    ("monthly at rate 0: the last payment is the balance", 12, "loan", 0, "0", "1200", "100", 1, True),
    ("monthly, the payment no more than the interest", 12, "graduation", 0, "12", "1000", "10", 1, False),
    ("monthly, falling but not repaid in 100 years", 12, "graduation", 0, "1", "1000", "1", 1, False),
    ("monthly, a negative loan, grace with interest", 12, "loan", 3, "6", "-500", "10", 2, True),
]

# Rows with the options: (comment, per_year, interest_from, grace, options,
# rate, loan, payment, study_years, whether its years are in the years
# table), the options a dict of plan_row's keywords, amounts as text.
OPTION_CASES = [
    ("simple, yearly, from the loan, a year's grace", 1, "loan", 1, {"simple": True},
     "10", "1000", "1000", 2, True),
    ("interest paid while studying, yearly, from the loan, a year's grace", 1, "loan", 1, {"pay_interest": True},
     "10", "1000", "1000", 2, True),
    ("an extra, monthly, from graduation", 12, "graduation", 0, {"extra": "100"},
     "12", "1000", "500", 1, True),
    ("a one-off payment in the second year", 1, "graduation", 0, {"lump": "500", "lump_at": 2},
     "10", "1000", "300", 1, True),
    ("simple, monthly, from the loan, six months' grace", 12, "loan", 6, {"simple": True},
     "5", "1000", "50", 4, True),
    ("simple, monthly, from graduation, a year's grace", 12, "graduation", 12, {"simple": True},
     "6.8", "5000", "100", 3, False),
    ("interest paid, monthly, from graduation, six months' grace", 12, "graduation", 6, {"pay_interest": True},
     "5", "1000", "50", 4, True),
    ("interest paid and simple, monthly, from the loan", 12, "loan", 0, {"pay_interest": True, "simple": True},
     "4.5", "2000", "80", 2, True),
    ("a one-off payment above what is owed", 12, "repayment", 3, {"lump": "5000", "lump_at": 3},
     "5", "1000", "50", 2, True),
    ("the extras alone repay: no payment", 12, "loan", 0, {"extra": "50", "lump": "200", "lump_at": 1},
     "5", "500", "0", 1, True),
    ("the US student: simple, six months' grace, 50 extra", 12, "loan", 6, {"simple": True, "extra": "50"},
     "6.53", "7500", "357.93", 4, False),
    ("the extra and the lump short of the interest: never falls", 12, "graduation", 0,
     {"extra": "4", "lump": "100", "lump_at": 12}, "12", "1000", "5", 1, False),
    ("a credit under simple interest", 1, "loan", 2, {"simple": True},
     "6", "-500", "10", 2, True),
]

# The option row whose periods the option periods table holds.
OPTION_PERIODS_CASE = 1

# The monthly and yearly factors of these rates.
FACTOR_RATES = ["0", "1", "3.5", "5", "7.25", "12", "100", "0.001", "1e-300", "1e300"]

# The row whose periods the periods table holds.
PERIODS_CASE = 2


def c_text_or_null(text):
    return "nullptr" if text is None else '"%s"' % text


def factor_rows():
    for rate in FACTOR_RATES:
        for per_year in (1, 12):
            significand, exponent = extended_fields(factor(per_year, Fraction(float(rate))))
            yield "    {%s, %d, 0x%016XU, %d}," % (rate, per_year, significand, exponent)


def case_rows():
    for name, per_year, interest_from, grace, rate, loan, payment, study_years, _ in CASES:
        figures, _, _ = plan_row(per_year, interest_from, grace, Fraction(float(rate)), Fraction(float(loan)),
                                 Fraction(float(payment)), study_years)
        yield "    // %s" % name
        yield "    {{%d, interest_start::%s, %d}, {%s, %s, %s}, %d," % (per_year, interest_from, grace, rate, loan,
                                                                       payment, study_years)
        yield ("     plan_outcome::%s, %d, 0x%016XU, 0x%016XU,"
               % (figures["outcome"], figures["periods"], double_bits(figures["graduation"]),
                  double_bits(figures["b0"])))
        yield ('     "%s", "%s", "%s", "%s", %s, %s},'
               % (figures["borrowed"], figures["paid"], figures["interest"], figures["still_owed"],
                  c_text_or_null(figures["first_interest"]), c_text_or_null(figures["last_payment"])))


def year_rows():
    for index, (name, per_year, interest_from, grace, rate, loan, payment, study_years, shown) in enumerate(CASES):
        if not shown:
            continue
        _, years, _ = plan_row(per_year, interest_from, grace, Fraction(float(rate)), Fraction(float(loan)),
                               Fraction(float(payment)), study_years)
        for year in years:
            yield '    {%d, %d, "%s", "%s", "%s", "%s"},' % ((index,) + year)


def period_rows():
    name, per_year, interest_from, grace, rate, loan, payment, study_years, _ = CASES[PERIODS_CASE]
    _, _, periods = plan_row(per_year, interest_from, grace, Fraction(float(rate)), Fraction(float(loan)),
                             Fraction(float(payment)), study_years)
    for period in periods:
        yield '    {%d, "%s", "%s", "%s"},' % period


def option_row(case):
    name, per_year, interest_from, grace, options, rate, loan, payment, study_years, _ = case
    keywords = {key: (Fraction(float(value)) if key in ("extra", "lump") else value) for key, value in options.items()}
    return plan_row(per_year, interest_from, grace, Fraction(float(rate)), Fraction(float(loan)),
                    Fraction(float(payment)), study_years, **keywords)


def option_without_extras(case):
    name, per_year, interest_from, grace, options, rate, loan, payment, study_years, shown = case
    kept = {key: value for key, value in options.items() if key not in ("extra", "lump", "lump_at")}
    return option_row((name, per_year, interest_from, grace, kept, rate, loan, payment, study_years, shown))


def option_rows():
    for case in OPTION_CASES:
        name, per_year, interest_from, grace, options, rate, loan, payment, study_years, _ = case
        figures, _, _ = option_row(case)
        yield "    // %s" % name
        yield ("    {{.per_year = %d, .interest_from = interest_start::%s, .grace = %d, .from = 1, "
               ".interest = interest_kind::%s, .pay_interest = %s, .extra = %s, .lump = %s, .lump_at = %d},"
               % (per_year, interest_from, grace, "simple" if options.get("simple") else "compound",
                  "true" if options.get("pay_interest") else "false", options.get("extra", "0"),
                  options.get("lump", "0"), options.get("lump_at", 1)))
        yield "     {%s, %s, %s}, %d," % (rate, loan, payment, study_years)
        yield ("     plan_outcome::%s, %d, 0x%016XU, 0x%016XU, 0x%016XU,"
               % (figures["outcome"], figures["periods"], double_bits(figures["graduation"]),
                  double_bits(figures["b0"]), double_bits(figures["accrued"])))
        yield ('     "%s", "%s", "%s", "%s", %s, %s, %s,'
               % (figures["paid"], figures["interest"], figures["still_owed"], figures["interest_paid"],
                  c_text_or_null(figures["first_interest_paid"]), c_text_or_null(figures["first_payment"]),
                  c_text_or_null(figures["last_payment"])))
        if "extra" in options or "lump" in options:
            without, _, _ = option_without_extras(case)
            repaid = without["outcome"] in ("repaid", "nothing_owed")
            yield ('     true, %s, %d, "%s"},'
                   % ("true" if repaid else "false", without["periods"] - figures["periods"] if repaid else 0,
                      amount(without["interest_value"] - figures["interest_value"]) if repaid else ""))
        else:
            yield '     false, false, 0, ""},'


def option_year_rows():
    for index, case in enumerate(OPTION_CASES):
        if not case[-1]:
            continue
        _, years, _ = option_row(case)
        for year in years:
            yield '    {%d, %d, "%s", "%s", "%s", "%s"},' % ((index,) + year)


def option_period_rows():
    _, _, periods = option_row(OPTION_CASES[OPTION_PERIODS_CASE])
    for period in periods:
        yield '    {%d, "%s", "%s", "%s"},' % period


TABLES = [
    ("const plan_factor_case plan_factors[] = {", factor_rows),
    ("const plan_case plan_cases[] = {", case_rows),
    ("const plan_case_year plan_case_years[] = {", year_rows),
    ("const plan_case_period plan_case_periods[] = {", period_rows),
    ("const plan_option_case plan_option_cases[] = {", option_rows),
    ("const plan_case_year plan_option_case_years[] = {", option_year_rows),
    ("const plan_case_period plan_option_case_periods[] = {", option_period_rows),
]


def print_tables():
    # One row a line (or three), as written here, whatever clang-format would
    # pack together.
    print("// clang-format off")
    for i, (opening, rows) in enumerate(TABLES):
        print(opening)
        for line in rows():
            print(line)
        print("};")
        print("" if i + 1 < len(TABLES) else "// clang-format on")


def without_space(text):
    return re.sub(r"\s+", "", text)


def check(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for opening, rows in TABLES:
        start = text.find(opening)
        if start < 0:
            print("%s: no table opening with %s" % (path, opening))
            return 1
        body = text[start + len(opening):text.index("\n};", start)]
        expected = list(rows())
        if without_space(body) != without_space("\n".join(expected)):
            have = [line for line in body.splitlines() if line.strip()]
            for i, (want, line) in enumerate(zip(expected, have)):
                if without_space(want) != without_space(line):
                    print("%s: %s line %d differs from the script's\n  script: %s\n  table:  %s"
                          % (path, opening, i + 1, want.strip(), line.strip()))
                    return 1
            print("%s: %s has %d lines, the script %d" % (path, opening, len(have), len(expected)))
            return 1
        print("%s: %s holds the script's %d lines" % (path, opening.split()[2].split("[")[0], len(expected)))
    return 0


if len(sys.argv) == 3 and sys.argv[1] == "--check":
    sys.exit(check(sys.argv[2]))
elif len(sys.argv) == 1:
    print_tables()
else:
    sys.exit("usage: plan_cases.py [--check FILE]")
