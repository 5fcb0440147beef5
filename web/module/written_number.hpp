// A field's number as the student writes it, turned into the plain text the
// console's scanner reads: grouped digits (1,000 or 1 000 or 1’000 or the
// Indian 1,00,000), the reader's decimal comma (4,5), a currency sign or code
// around an amount ($1000, 1000 EUR), a % after the rate. Nothing here
// computes a value: the digits go on unchanged, so the scanner still gives
// the exact double. The console keeps its rules; this is the page's alone.
//
// The rules:
//  - White space around the whole text is allowed: the scanner's, and the
//    spaces U+00A0 and U+202F.
//  - An optional sign (+, - or the minus sign U+2212) stands before the
//    number, or before the unit that stands before it: -$1000, $-1000.
//  - One unit may stand before or after the number, with or without spaces
//    (U+0020, U+00A0, U+202F) between: an amount's currency sign (Unicode's
//    currency symbols and the dollar forms such as US$ and NZ$) or ISO 4217
//    code in capitals (1000 EUR, €1000, US$1,000); the rate's % after it
//    (5%, 5 %). A unit the field does not take, a % before the rate, two
//    units and a cent or mill sign are refused.
//  - Spaces and apostrophes (' and ’) between digits group, in every locale;
//    so does the locale's grouping separator. Groups are a first group of 1
//    to 3 digits, not beginning with 0, then threes; the locale's separator,
//    where the locale groups the Indian way, groups a first group of 1 or 2,
//    then twos and the last three (spaces and apostrophes still group in
//    threes, unless the locale's separator is one of them). One kind of
//    grouping separator in a number, and only in its whole part.
//  - The locale's decimal separator is the decimal point, and so is a full
//    stop except where the full stop is the locale's grouping separator and
//    every full stop in the number has digits before it and exactly three
//    after, and then the end of the whole part (1.000 is 1000 in de-DE, 1.5 is
//    1.5, and 1.000.5 has two decimal points). A comma that is neither of
//    the locale's separators is refused.
//  - An exponent (1e3, 1,5e3 with a decimal comma) is read without grouping.
// A text made of these (digits, separators, an exponent, a sign and a unit)
// that breaks a rule is refused with a message in the page's words that says
// how to write it. What the rules do not recognise is passed on, only its
// unit dropped, for the scanner's own messages: a text with anything else in
// it (letters, tabs, a second sign), or a plain space (U+0020) that could not
// group where it stands (1000 500, 1 000 00: two numbers, "Enter one number
// only."). A text whose unit, dropped, would leave one that reads otherwise
// the next time ($ -$5) is passed on whole.
#pragma once

#include <string>
#include <string_view>

namespace loan::page {

// The reader's locale, as the page gets it from
// Intl.NumberFormat(navigator.language).formatToParts, in UTF-8.
struct number_separators {
    // The grouping separator: "," (en-US, en-IN), "." (de-DE), "\u202f"
    // (fr-FR), "\u00a0", "'" or "\u2019" (de-CH) and so on. One that is not a
    // single printable character, or one that could be read as part of the
    // number or its unit (a digit, a letter, a sign, %, a currency sign,
    // white space other than U+00A0 and U+202F) or that equals the decimal
    // separator, is not used; spaces and apostrophes group all the same.
    std::string_view group;
    // The decimal separator: "." or ",". One that is not usable as above, or
    // that is a space or an apostrophe, is taken as ".".
    std::string_view decimal;
    // Groups of two before the last three (en-IN: 12,34,567).
    bool indian_grouping = false;
};

// What may stand around the number: the rate takes a %, the amounts a
// currency, the years nothing.
enum class number_unit { none, percent, currency };

struct written_number {
    // False when the text is refused: then `message` says what to do.
    bool readable = false;
    // When readable, the text for the scanner: either plain (a sign, digits,
    // at most one full stop, an exponent letter, its sign and digits), which
    // may still fail there ("1e", "-", ""), or the text passed on: as
    // written but for its unit and the white space around it, its sign
    // before it (a minus sign as -). A plain text whose point is followed by
    // exactly three digits ends in one more zero where the full stop groups
    // (1,000 in de-DE gives 1.0000, not 1.000), so that it reads the same in
    // the same locale.
    std::string normalized;
    // When not readable: what to do, in the page's words, naming the text.
    std::string message;
};

// `text`, any bytes, read by the rules above, for a field that takes `unit`.
written_number read_written_number(std::string_view text, const number_separators& separators, number_unit unit);

// A number the scanner read whole (a sign, digits with at most one point, an
// exponent), written so that the rules above read it back unchanged in every
// locale, as a link carries it: the zeros that end its fraction left out, and
// the point where nothing follows it ("5000", "4.5", "0"), but for one zero
// kept, or added, where the point would stand between digits and exactly
// three digits with no exponent after them, which the locales whose full
// stop groups would read as a group ("1.2340"). The digits are the text's
// own, so the scanner reads the same double.
std::string link_form(std::string_view plain);

}  // namespace loan::page
