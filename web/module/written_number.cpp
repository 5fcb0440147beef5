// The rules of written_number.hpp in three steps: the decoration around the
// number (white space, sign, unit) comes off; the rest is cut into digit runs
// and the separators between them, each separator judged a decimal point or a
// group separator; the runs are held against the locale's grouping and
// written plain. Nothing is converted to a value. Messages quote the number
// as written, sign included, unit left out.
#include "written_number.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace loan::page {

namespace {

// ---- Characters ----------------------------------------------------------

struct code_point {
    char32_t value = 0;
    std::size_t length = 0;  // 0: `text` does not start with valid UTF-8
};

// The character `text` starts with, if it is valid UTF-8 (shortest form, no
// surrogates).
code_point first_code_point(std::string_view text)
{
    if (text.empty()) return {};
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        least = 0x10000;
    } else {
        return {};
    }
    if (text.size() < length) return {};
    char32_t value = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) return {};
        value = (value << 6) | (byte & 0x3Fu);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
    return {value, length};
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Spaces that group digits and stand between a number and its unit. U+0020 is
// first: the only one that may also stand between two numbers.
constexpr std::array<std::string_view, 3> spaces = {" ", "\u00a0", "\u202f"};
// What may stand around the whole text: the scanner's white space and the
// spaces above.
constexpr std::array<std::string_view, 7> outer_spaces = {" ", "\t", "\n", "\v", "\f", "\u00a0", "\u202f"};
// Apostrophes that group digits: the typewriter's and the typographer's.
constexpr std::array<std::string_view, 2> apostrophes = {"'", "\u2019"};
// A sign: plus, hyphen-minus and the minus sign.
constexpr std::array<std::string_view, 3> signs = {"+", "-", "\u2212"};

// The one of `candidates` that `text` starts with, or an empty view.
template <std::size_t n>
std::string_view starting(std::string_view text, const std::array<std::string_view, n>& candidates)
{
    for (const std::string_view candidate : candidates) {
        if (text.starts_with(candidate)) return text.substr(0, candidate.size());
    }
    return {};
}

template <std::size_t n>
std::string_view ending(std::string_view text, const std::array<std::string_view, n>& candidates)
{
    for (const std::string_view candidate : candidates) {
        if (text.ends_with(candidate)) return text.substr(text.size() - candidate.size());
    }
    return {};
}

std::string_view trimmed(std::string_view text)
{
    while (const std::size_t n = starting(text, outer_spaces).size()) text.remove_prefix(n);
    while (const std::size_t n = ending(text, outer_spaces).size()) text.remove_suffix(n);
    return text;
}

// ---- Units ---------------------------------------------------------------

// The currency symbols: Unicode's general category Sc (as of Unicode 14, and
// the Saudi riyal sign of Unicode 17), but for the signs of a hundredth or a
// thousandth of a currency (fraction_signs): dropping one of those would
// scale the amount.
constexpr std::array<std::string_view, 60> currency_symbols = {
    "$",           // U+0024 dollar sign
    "\u00a3",      // U+00A3 pound sign
    "\u00a4",      // U+00A4 currency sign
    "\u00a5",      // U+00A5 yen sign
    "\u058f",      // U+058F Armenian dram sign
    "\u060b",      // U+060B afghani sign
    "\u07fe",      // U+07FE NKo dorome sign
    "\u07ff",      // U+07FF NKo taman sign
    "\u09f2",      // U+09F2 Bengali rupee mark
    "\u09f3",      // U+09F3 Bengali rupee sign
    "\u09fb",      // U+09FB Bengali ganda mark
    "\u0af1",      // U+0AF1 Gujarati rupee sign
    "\u0bf9",      // U+0BF9 Tamil rupee sign
    "\u0e3f",      // U+0E3F Thai currency symbol baht
    "\u17db",      // U+17DB Khmer currency symbol riel
    "\u20a0",      // U+20A0 euro-currency sign
    "\u20a1",      // U+20A1 colon sign
    "\u20a2",      // U+20A2 cruzeiro sign
    "\u20a3",      // U+20A3 French franc sign
    "\u20a4",      // U+20A4 lira sign
    "\u20a6",      // U+20A6 naira sign
    "\u20a7",      // U+20A7 peseta sign
    "\u20a8",      // U+20A8 rupee sign
    "\u20a9",      // U+20A9 won sign
    "\u20aa",      // U+20AA new sheqel sign
    "\u20ab",      // U+20AB dong sign
    "\u20ac",      // U+20AC euro sign
    "\u20ad",      // U+20AD kip sign
    "\u20ae",      // U+20AE tugrik sign
    "\u20af",      // U+20AF drachma sign
    "\u20b1",      // U+20B1 peso sign
    "\u20b2",      // U+20B2 guarani sign
    "\u20b3",      // U+20B3 austral sign
    "\u20b4",      // U+20B4 hryvnia sign
    "\u20b5",      // U+20B5 cedi sign
    "\u20b6",      // U+20B6 livre tournois sign
    "\u20b7",      // U+20B7 spesmilo sign
    "\u20b8",      // U+20B8 tenge sign
    "\u20b9",      // U+20B9 Indian rupee sign
    "\u20ba",      // U+20BA Turkish lira sign
    "\u20bb",      // U+20BB Nordic mark sign
    "\u20bc",      // U+20BC manat sign
    "\u20bd",      // U+20BD ruble sign
    "\u20be",      // U+20BE lari sign
    "\u20bf",      // U+20BF bitcoin sign
    "\u20c0",      // U+20C0 som sign
    "\u20c1",      // U+20C1 Saudi riyal sign
    "\ua838",      // U+A838 North Indic rupee mark
    "\ufdfc",      // U+FDFC rial sign
    "\ufe69",      // U+FE69 small dollar sign
    "\uff04",      // U+FF04 fullwidth dollar sign
    "\uffe1",      // U+FFE1 fullwidth pound sign
    "\uffe5",      // U+FFE5 fullwidth yen sign
    "\uffe6",      // U+FFE6 fullwidth won sign
    "\U00011fdd",  // U+11FDD Tamil sign kaacu
    "\U00011fde",  // U+11FDE Tamil sign panam
    "\U00011fdf",  // U+11FDF Tamil sign pon
    "\U00011fe0",  // U+11FE0 Tamil sign varaakan
    "\U0001e2ff",  // U+1E2FF Wancho ngun sign
    "\U0001ecb0",  // U+1ECB0 Indic Siyaq rupee mark
};

// The rest of category Sc: a currency's hundredth or thousandth.
constexpr std::array<std::string_view, 4> fraction_signs = {
    "\u00a2",  // U+00A2 cent sign
    "\u20a5",  // U+20A5 mill sign
    "\u20b0",  // U+20B0 German penny sign
    "\uffe0",  // U+FFE0 fullwidth cent sign
};

// The dollar signs written with their country's letters before them.
constexpr std::array<std::string_view, 25> dollar_forms = {
    "A$",  "AU$", "B$", "BZ$", "C$", "CA$", "EC$", "FJ$", "HK$", "J$",  "L$",  "MX$", "N$",
    "NT$", "NZ$", "R$", "RD$", "S$", "SG$", "SI$", "T$",  "TT$", "US$", "WS$", "Z$",
};

// ISO 4217's alphabetic codes: Debian's iso-codes 4.15 list, with XCG and ZWG
// added since. Codes lately withdrawn (HRK, CUC, SLL, ZWL, ANG) stay: amounts
// are still written in them. Each followed by a space, in one text (a fifth of
// the bytes of a table of views, in the page), sorted for a binary search.
constexpr std::string_view currency_codes =
    "AED AFN ALL AMD ANG AOA ARS AUD AWG AZN BAM BBD BDT BGN BHD BIF BMD BND BOB BOV BRL BSD BTN BWP "
    "BYN BZD CAD CDF CHE CHF CHW CLF CLP CNY COP COU CRC CUC CUP CVE CZK DJF DKK DOP DZD EGP ERN ETB "
    "EUR FJD FKP GBP GEL GHS GIP GMD GNF GTQ GYD HKD HNL HRK HTG HUF IDR ILS INR IQD IRR ISK JMD JOD "
    "JPY KES KGS KHR KMF KPW KRW KWD KYD KZT LAK LBP LKR LRD LSL LYD MAD MDL MGA MKD MMK MNT MOP MRU "
    "MUR MVR MWK MXN MXV MYR MZN NAD NGN NIO NOK NPR NZD OMR PAB PEN PGK PHP PKR PLN PYG QAR RON RSD "
    "RUB RWF SAR SBD SCR SDG SEK SGD SHP SLE SLL SOS SRD SSP STN SVC SYP SZL THB TJS TMT TND TOP TRY "
    "TTD TWD TZS UAH UGX USD USN UYI UYU UYW UZS VED VES VND VUV WST XAF XAG XAU XBA XBB XBC XBD XCD "
    "XCG XDR XOF XPD XPF XPT XSU XTS XUA XXX YER ZAR ZMW ZWG ZWL ";
constexpr std::size_t code_stride = 4;

constexpr bool well_formed_codes()
{
    if (currency_codes.size() % code_stride != 0) return false;
    for (std::size_t at = 0; at < currency_codes.size(); at += code_stride) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (currency_codes[at + i] < 'A' || currency_codes[at + i] > 'Z') return false;
        }
        if (currency_codes[at + 3] != ' ') return false;
        if (at > 0 && currency_codes.substr(at - code_stride, 3) >= currency_codes.substr(at, 3)) return false;
    }
    return true;
}
static_assert(well_formed_codes(), "three capital letters and a space each, strictly ascending");

bool is_currency_code(std::string_view text)
{
    if (text.size() != 3) return false;
    std::size_t low = 0;
    std::size_t high = currency_codes.size() / code_stride;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const std::string_view code = currency_codes.substr(middle * code_stride, 3);
        if (code == text) return true;
        if (code < text) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return false;
}

enum class unit_kind { none, currency, fraction, percent };

struct unit_match {
    unit_kind kind = unit_kind::none;
    std::string_view text;  // as written
};

template <std::size_t n>
void take_longer(unit_match& found, unit_kind kind, const std::array<std::string_view, n>& candidates,
                 std::string_view text, bool at_start)
{
    for (const std::string_view candidate : candidates) {
        if (candidate.size() <= found.text.size()) continue;
        if (at_start ? !text.starts_with(candidate) : !text.ends_with(candidate)) continue;
        // Letters are a code's or a dollar form's only when no letter runs on
        // into them: EURO is no code, nor is ABUS$ US$.
        if (!at_start && is_ascii_letter(candidate[0]) && text.size() > candidate.size() &&
            is_ascii_letter(text[text.size() - candidate.size() - 1])) {
            continue;
        }
        found = {kind, at_start ? text.substr(0, candidate.size()) : text.substr(text.size() - candidate.size())};
    }
}

// The unit that `text` starts with (at_start) or ends with, the longest one.
unit_match unit_at(std::string_view text, bool at_start)
{
    unit_match found;
    take_longer(found, unit_kind::percent, std::array<std::string_view, 1>{"%"}, text, at_start);
    take_longer(found, unit_kind::currency, currency_symbols, text, at_start);
    take_longer(found, unit_kind::fraction, fraction_signs, text, at_start);
    take_longer(found, unit_kind::currency, dollar_forms, text, at_start);
    if (text.size() >= 3 && found.text.size() < 3) {
        const std::string_view code = at_start ? text.substr(0, 3) : text.substr(text.size() - 3);
        const bool letter_beside = text.size() > 3 && is_ascii_letter(at_start ? text[3] : text[text.size() - 4]);
        if (is_currency_code(code) && !letter_beside) found = {unit_kind::currency, code};
    }
    return found;
}

// ---- The decoration around the number ------------------------------------

struct decoration {
    std::string_view sign;  // as written: "", "+", "-" or "\u2212"
    unit_match before;
    unit_match after;
    std::string_view body;  // what stands between: the number, or not one
};

// `text`, trimmed, taken apart: [sign] [unit [spaces]] [sign] body [[spaces] unit],
// with at most one sign.
decoration decoration_of(std::string_view text)
{
    decoration d;
    d.sign = starting(text, signs);
    text.remove_prefix(d.sign.size());
    d.before = unit_at(text, true);
    if (d.before.kind != unit_kind::none) {
        text.remove_prefix(d.before.text.size());
        while (const std::size_t n = starting(text, spaces).size()) text.remove_prefix(n);
        if (d.sign.empty()) {
            d.sign = starting(text, signs);
            text.remove_prefix(d.sign.size());
        }
    }
    d.after = unit_at(text, false);
    if (d.after.kind != unit_kind::none) {
        text.remove_suffix(d.after.text.size());
        while (const std::size_t n = ending(text, spaces).size()) text.remove_suffix(n);
    }
    d.body = text;
    return d;
}

// ---- Separators ----------------------------------------------------------

// The locale's separators that can be used: each one printable character
// that cannot be read as part of a number or its unit.
struct locale_marks {
    std::string_view group;    // empty: none beyond spaces and apostrophes
    std::string_view decimal;  // "." unless the locale has another
    bool indian = false;
};

template <std::size_t n>
bool is_one_of(std::string_view text, const std::array<std::string_view, n>& candidates)
{
    return std::find(candidates.begin(), candidates.end(), text) != candidates.end();
}

bool usable_separator(std::string_view text)
{
    const code_point c = first_code_point(text);
    if (c.length == 0 || c.length != text.size()) return false;
    if (c.value <= 0x20 || (c.value >= 0x7F && c.value < 0xA0)) return false;  // controls and U+0020
    if (c.length == 1 && (is_digit(text[0]) || is_ascii_letter(text[0]))) return false;
    return !is_one_of(text, signs) && text != "%" && !is_one_of(text, currency_symbols) &&
           !is_one_of(text, fraction_signs);
}

locale_marks marks_of(const number_separators& separators)
{
    locale_marks marks;
    const std::string_view decimal = separators.decimal;
    marks.decimal = usable_separator(decimal) && !is_one_of(decimal, spaces) && !is_one_of(decimal, apostrophes)
                        ? decimal
                        : std::string_view(".");
    if (usable_separator(separators.group) && separators.group != marks.decimal) marks.group = separators.group;
    marks.indian = separators.indian_grouping;
    return marks;
}

enum class separator_role {
    decimal,       // the decimal point
    group,         // between groups of the whole part
    out_of_place,  // a comma where the locale uses none
};

// Which grouping separators count as one kind: the three spaces look alike,
// and so do the two apostrophes.
enum class group_kind { point, comma, space, apostrophe, other };

struct separator {
    std::string_view text;  // as written
    separator_role role = separator_role::group;
    group_kind kind = group_kind::other;
    bool plain_space = false;   // U+0020, which may also stand between two numbers
    bool locale_point = false;  // a full stop that is the locale's grouping separator: a group only by its shape
};

bool is_decimal(const separator& each) { return each.role == separator_role::decimal; }

group_kind kind_of(std::string_view text)
{
    if (text == ".") return group_kind::point;
    if (text == ",") return group_kind::comma;
    if (is_one_of(text, spaces)) return group_kind::space;
    if (is_one_of(text, apostrophes)) return group_kind::apostrophe;
    return group_kind::other;
}

// The separator that `text` starts with, or one with empty text.
separator separator_at(std::string_view text, const locale_marks& marks)
{
    if (text.starts_with(marks.decimal)) return {text.substr(0, marks.decimal.size()), separator_role::decimal};
    if (!marks.group.empty() && text.starts_with(marks.group)) {
        const std::string_view group = text.substr(0, marks.group.size());
        return {group, separator_role::group, kind_of(group), group == " ", group == "."};
    }
    if (text.starts_with('.')) return {text.substr(0, 1), separator_role::decimal};
    if (text.starts_with(',')) return {text.substr(0, 1), separator_role::out_of_place};
    if (const std::string_view space = starting(text, spaces); !space.empty()) {
        return {space, separator_role::group, group_kind::space, space == " "};
    }
    if (const std::string_view apostrophe = starting(text, apostrophes); !apostrophe.empty()) {
        return {apostrophe, separator_role::group, group_kind::apostrophe};
    }
    return {};
}

// A body cut into runs of digits and the separators between them: runs[i]
// stands before separators[i], and the last run after the last separator;
// then the exponent, if any, as written.
struct number_parts {
    std::vector<std::string_view> runs;
    std::vector<separator> separators;
    std::string_view exponent;
};

// `text` after an exponent letter: an optional sign and digits to the end.
bool is_exponent_rest(std::string_view text)
{
    text.remove_prefix(starting(text, signs).size());
    return std::all_of(text.begin(), text.end(), is_digit);
}

// The body in parts, or false when it holds a character that is not a
// number's: then it is not the unit's to read.
bool cut_into_parts(std::string_view body, const locale_marks& marks, number_parts& parts)
{
    std::size_t run_start = 0;
    std::size_t at = 0;
    bool any_digit = false;
    while (at < body.size()) {
        const char c = body[at];
        if (is_digit(c)) {
            any_digit = true;
            ++at;
            continue;
        }
        if ((c == 'e' || c == 'E') && any_digit) {
            if (!is_exponent_rest(body.substr(at + 1))) return false;
            parts.exponent = body.substr(at);
            break;
        }
        const separator found = separator_at(body.substr(at), marks);
        if (found.text.empty()) return false;
        parts.runs.push_back(body.substr(run_start, at - run_start));
        parts.separators.push_back(found);
        at += found.text.size();
        run_start = at;
    }
    parts.runs.push_back(body.substr(run_start, at - run_start));
    return true;
}

// Where the full stop is the locale's grouping separator, it groups only when
// every full stop in the number has digits before it and exactly three after,
// and then the end of the whole part; otherwise each one is a decimal point.
void judge_locale_points(number_parts& parts)
{
    const std::vector<separator>& s = parts.separators;
    bool grouping = true;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!s[i].locale_point) continue;
        const bool whole_part_ends = i + 1 == s.size()
                                         ? parts.exponent.empty()
                                         : s[i + 1].locale_point || s[i + 1].role == separator_role::decimal;
        grouping = grouping && !parts.runs[i].empty() && parts.runs[i + 1].size() == 3 && whole_part_ends;
    }
    if (grouping) return;
    for (separator& each : parts.separators) {
        if (each.locale_point) each.role = separator_role::decimal;
    }
}

// ---- Grouping ------------------------------------------------------------

// Whether group `index` of groups 0 to `last` has a size that the locale
// writes: a first group of 1 to 3 digits (1 or 2 with Indian grouping), the
// last of 3, those between of 3 (Indian: 2). One group alone is ungrouped.
bool group_fits(std::size_t index, std::size_t last, std::size_t size, bool indian)
{
    if (last == 0) return true;
    if (index == 0) return size >= 1 && size <= (indian ? 2u : 3u);
    if (index == last) return size == 3;
    return size == (indian ? 2u : 3u);
}

// `digits` grouped as the locale writes them, with `separator` between groups.
std::string grouped(std::string_view digits, std::string_view separator, bool indian)
{
    if (digits.size() <= 3) return std::string(digits);
    const std::size_t step = indian ? 2 : 3;
    const std::size_t before_last = digits.size() - 3;
    std::size_t first = before_last % step;
    if (first == 0) first = step;
    std::string text(digits.substr(0, first));
    for (std::size_t at = first; at < before_last; at += step) {
        text += separator;
        text += digits.substr(at, step);
    }
    text += separator;
    text += digits.substr(before_last);
    return text;
}

// ---- Messages ------------------------------------------------------------

// The pieces one after another: the messages are made of many.
std::string joined(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (const std::string_view piece : pieces) text += piece;
    return text;
}

// A text to quote, shortened after 16 bytes (at a character's start) when
// longer than 20: a message with it still fits four lines of a field on a
// phone.
std::string shortened(std::string_view text)
{
    if (text.size() <= 20) return std::string(text);
    std::size_t cut = 16;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return joined({text.substr(0, cut), "..."});
}

std::string quoted(std::string_view text) { return joined({"\u201c", shortened(text), "\u201d"}); }

// A separator by name: "comma", or the character quoted.
std::string name_of(std::string_view text)
{
    switch (kind_of(text)) {
    case group_kind::point:
        return "point";
    case group_kind::comma:
        return "comma";
    case group_kind::space:
        return "space";
    case group_kind::apostrophe:
        return "apostrophe";
    case group_kind::other:
        break;
    }
    return quoted(text);
}

// Indian grouping is the locale's separator's: spaces and apostrophes group
// in threes, unless the locale's separator is of their kind.
bool indian_for(std::string_view separator_text, const locale_marks& marks)
{
    return marks.indian && !marks.group.empty() && kind_of(separator_text) == kind_of(marks.group);
}

// How the locale writes numbers, for the messages about marks in the wrong
// places: a decimal and a grouped number as examples, short enough that a
// message with it fits three lines of a field on a phone.
std::string how_written_here(const locale_marks& marks)
{
    const std::string_view group = marks.group.empty() ? std::string_view(" ") : marks.group;
    const bool indian = indian_for(group, marks);
    return joined({"write 4", marks.decimal, "5 or ", grouped(indian ? "100000" : "1000", group, indian)});
}

// ---- Reading -------------------------------------------------------------

struct reading {
    written_number result;
    bool passed_on = false;  // not the unit's to read: result.normalized is what goes on
};

reading refused(std::string message) { return {{false, {}, std::move(message)}, false}; }

// The units around the number against what the field takes.
std::optional<std::string> unit_fault(const decoration& d, number_unit unit)
{
    for (const unit_match& found : {d.before, d.after}) {
        if (found.kind == unit_kind::none) continue;
        if (found.kind == unit_kind::percent) {
            if (unit != number_unit::percent) return "Leave out the % sign.";
            continue;
        }
        if (unit == number_unit::percent) {
            return joined({"Leave out ", quoted(found.text), ": the rate is a percentage, such as 5 or 5%."});
        }
        if (unit == number_unit::none) return joined({"Leave out ", quoted(found.text), ": write the number alone."});
        if (found.kind == unit_kind::fraction) {
            return joined(
                {"Write cents as decimals of the whole amount, such as 0.50, without ", quoted(found.text), "."});
        }
    }
    if (d.before.kind != unit_kind::none && d.after.kind != unit_kind::none) {
        return d.before.kind == unit_kind::percent ? "Write one % sign, such as 5%."
                                                   : "Write one currency sign or code, such as $1000 or 1000 EUR.";
    }
    if (d.before.kind == unit_kind::percent && !d.body.empty()) return "Write the % sign after the number, such as 5%.";
    return std::nullopt;
}

// Whether a plain space stands between two numbers rather than within one:
// after the decimal point, or where the digits on either side of it could
// not be groups of one number, wherever they stood in it.
bool between_numbers(const number_parts& parts, std::size_t first_decimal, const locale_marks& marks)
{
    const bool indian = indian_for(" ", marks);
    const auto could_be_group = [&](std::size_t index) {
        const std::string_view run = parts.runs[index];
        if (index == 0) return !run.empty() && run.size() <= (indian ? 2u : 3u) && run[0] != '0';
        return run.size() == 3 || (indian && run.size() == 2);
    };
    for (std::size_t i = 0; i < parts.separators.size(); ++i) {
        if (parts.separators[i].plain_space && (i >= first_decimal || !could_be_group(i) || !could_be_group(i + 1))) {
            return true;
        }
    }
    return false;
}

// What is wrong with the marks of a number, if anything: marks without the
// digits they need, more than one decimal point, grouping after it, kinds of
// grouping mixed.
std::optional<std::string> mark_fault(const number_parts& parts, std::size_t first_decimal, const std::string& shown,
                                      const locale_marks& marks)
{
    const std::vector<separator>& s = parts.separators;
    const std::vector<std::string_view>& runs = parts.runs;
    const std::string hint = how_written_here(marks);
    if (std::all_of(runs.begin(), runs.end(), [](std::string_view run) { return run.empty(); })) {
        return joined({"Add digits: ", shown, " alone is not a number."});
    }
    if (std::any_of(s.begin(), s.end(),
                    [](const separator& each) { return each.role == separator_role::out_of_place; })) {
        return joined({"In ", shown, " the comma has no place: ", hint, "."});
    }
    if (std::count_if(s.begin(), s.end(), is_decimal) > 1) {
        return joined({shown, " has more than one decimal mark: ", hint, "."});
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A decimal point may begin or end the number (.5, 5.); a grouping
        // separator stands between digits.
        const bool last = i + 1 == s.size();
        const bool digits_before = !runs[i].empty() || (i == 0 && s[i].role == separator_role::decimal);
        const bool digits_after = !runs[i + 1].empty() || (last && s[i].role == separator_role::decimal);
        if (!digits_before || !digits_after) {
            const bool next_groups = !last && s[i + 1].role == separator_role::group;
            const std::string_view lacking =
                s[i].role != separator_role::group && next_groups ? s[i + 1].text : s[i].text;
            return joined({"In ", shown, " each ", name_of(lacking), " needs digits on both sides: ", hint, "."});
        }
    }
    if (first_decimal + 1 < s.size()) {
        return joined({"In ", shown, " group only the digits before the decimal mark: ", hint, "."});
    }
    for (std::size_t i = 1; i < first_decimal; ++i) {
        if (s[i].kind != s[0].kind) {
            return joined({"In ", shown, " use one kind of separator between groups: ", hint, "."});
        }
    }
    return std::nullopt;
}

// What is wrong with the groups of a number whose marks are right, if
// anything: sizes the locale does not write, grouping with an exponent.
std::optional<std::string> grouping_fault(const number_parts& parts, std::size_t last_group, std::string_view sign,
                                          const std::string& shown, const locale_marks& marks)
{
    if (last_group == 0) return std::nullopt;
    const std::vector<std::string_view>& runs = parts.runs;
    const std::string_view used = parts.separators[0].text;
    const bool indian = indian_for(used, marks);
    bool fit = runs[0][0] != '0';  // a grouped number does not begin with a zero
    for (std::size_t i = 0; i <= last_group; ++i) fit = fit && group_fits(i, last_group, runs[i].size(), indian);
    const bool has_decimal = last_group < parts.separators.size();
    std::string whole;
    for (std::size_t i = 0; i <= last_group; ++i) whole += runs[i];
    const std::string decimal_part = has_decimal ? joined({parts.separators[last_group].text, runs.back()}) : "";

    // One comma or point with other than three digits after it, or after a
    // zero: most likely meant as a decimal point.
    if (!fit && last_group == 1 && !has_decimal && (runs[1].size() != 3 || runs[0][0] == '0') &&
        (used == "," || used == ".")) {
        return joined({"In ", shown, " the ", name_of(used), indian ? " groups digits" : " groups thousands",
                       ": for a decimal, write ",
                       shortened(joined({sign, runs[0], marks.decimal, runs[1], parts.exponent})), "."});
    }
    if (!parts.exponent.empty()) {
        return joined({"In ", shown, " leave out the grouping before the ", parts.exponent.substr(0, 1), ": write ",
                       shortened(joined({sign, whole, decimal_part, parts.exponent})), "."});
    }
    if (fit) return std::nullopt;
    const std::size_t significant = std::min(whole.find_first_not_of('0'), whole.size() - 1);
    return joined({"In ", shown, " group the digits ", indian ? "in twos before the last three" : "in threes",
                   ", as in ",
                   shortened(joined({sign, grouped(whole.substr(significant), used, indian), decimal_part})), "."});
}

// The number written plain for the scanner.
std::string plain_text(const number_parts& parts, std::size_t first_decimal, std::string_view sign,
                       const locale_marks& marks)
{
    std::string plain = sign == "\u2212" ? "-" : std::string(sign);
    for (std::size_t i = 0; i <= first_decimal; ++i) plain += parts.runs[i];
    if (first_decimal < parts.separators.size()) {
        const std::string_view fraction = parts.runs.back();
        const bool whole_digits = plain.find_first_of("0123456789") != std::string::npos;
        plain += '.';
        plain += fraction;
        // "1.000" would read as a thousand again where the full stop groups.
        if (marks.group == "." && fraction.size() == 3 && whole_digits && parts.exponent.empty()) plain += '0';
    }
    if (!parts.exponent.empty()) {
        std::string_view exponent = parts.exponent;
        plain += exponent[0];
        exponent.remove_prefix(1);
        if (exponent.starts_with("\u2212")) {
            plain += '-';
            exponent.remove_prefix(std::string_view("\u2212").size());
        }
        plain += exponent;
    }
    return plain;
}

// The number's parts read by the rules, once the body is known to hold only
// a number's characters.
reading read_parts(const number_parts& parts, std::string_view sign, std::string_view written,
                   const locale_marks& marks)
{
    const std::vector<separator>& s = parts.separators;
    // The whole part's groups are runs 0 to first_decimal.
    const auto first_decimal = static_cast<std::size_t>(std::find_if(s.begin(), s.end(), is_decimal) - s.begin());
    if (between_numbers(parts, first_decimal, marks)) return {{true, {}, {}}, true};
    const std::string shown = quoted(written);
    if (std::optional<std::string> fault = mark_fault(parts, first_decimal, shown, marks)) {
        return refused(std::move(*fault));
    }
    if (std::optional<std::string> fault = grouping_fault(parts, first_decimal, sign, shown, marks)) {
        return refused(std::move(*fault));
    }
    return {{true, plain_text(parts, first_decimal, sign, marks), {}}, false};
}

// `text` (trimmed) read once: a number, a refusal, or passed on, with the
// unit dropped.
reading read_once(std::string_view text, const locale_marks& marks, number_unit unit)
{
    const decoration d = decoration_of(text);
    if (std::optional<std::string> fault = unit_fault(d, unit)) return refused(std::move(*fault));
    const std::string sign = d.sign == "\u2212" ? "-" : std::string(d.sign);
    const auto passed_on = [&] { return reading{{true, std::string(trimmed(joined({sign, d.body}))), {}}, true}; };
    number_parts parts;
    if (d.body.empty() || !cut_into_parts(d.body, marks, parts)) return passed_on();
    judge_locale_points(parts);
    reading read = read_parts(parts, d.sign, joined({d.sign, d.body}), marks);
    if (read.passed_on) return passed_on();
    return read;
}

}  // namespace

std::string link_form(std::string_view plain)
{
    const std::size_t exponent = plain.find_first_of("eE");
    std::string_view mantissa = plain.substr(0, exponent);
    const std::string_view rest = exponent == std::string_view::npos ? std::string_view() : plain.substr(exponent);
    const std::size_t point = mantissa.find('.');
    if (point == std::string_view::npos) return std::string(plain);
    while (mantissa.back() == '0') mantissa.remove_suffix(1);
    const std::size_t fraction = mantissa.size() - point - 1;
    const bool whole_digits = point > 0 && is_digit(mantissa[point - 1]);
    std::string link(mantissa.substr(0, fraction == 0 ? point : mantissa.size()));
    // No digit left before the exponent or the end: ".0" is 0.
    if (std::none_of(link.begin(), link.end(), is_digit)) link += '0';
    if (fraction == 3 && whole_digits && rest.empty()) link += '0';
    link += rest;
    return link;
}

written_number read_written_number(std::string_view text, const number_separators& separators, number_unit unit)
{
    const locale_marks marks = marks_of(separators);
    const std::string_view whole_text = trimmed(text);
    reading read = read_once(whole_text, marks, unit);
    if (!read.passed_on || read.result.normalized == whole_text) return std::move(read.result);
    // What is passed on must be passed on as it stands when read again, or
    // reading would not settle: "$ -$5" less its first unit is -$5, a number.
    // Such a text goes on whole.
    const reading again = read_once(read.result.normalized, marks, unit);
    if (again.passed_on && again.result.normalized == read.result.normalized) return std::move(read.result);
    return {true, std::string(whole_text), {}};
}

}  // namespace loan::page
