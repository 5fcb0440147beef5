// A field's number as the student writes it, turned into the plain text the
// console's scanner reads: grouped digits (1,000 or 1 000 or 1’000 or the
// Indian 1,00,000), the reader's decimal comma (4,5), a currency sign or code
// around an amount ($1000, 1000 EUR), a % after the rate. Nothing here
// computes a value: the digits go on unchanged, so the scanner still gives
// the exact double. A text that fits none of the rules below but is made of
// number characters is refused with a message in the page's words that says
// how to write it; a text with anything else in it (letters, two numbers) is
// passed on for the scanner's own messages. The console keeps its rules.
//
// The rules:
//  - White space around the whole text is allowed: the scanner's, and the
//    spaces U+00A0 and U+202F.
//  - An optional sign (+, - or the minus sign U+2212) stands before the
//    number, or before the unit that stands before it: -$1000, $-1000.
//  - One unit may stand before or after the number, with or without a space
//    (U+0020, U+00A0, U+202F) between: an amount's currency sign or ISO 4217
//    code (1000 EUR, €1000, US$1,000), the rate's % after it (5%, 5 %).
//  - Spaces and apostrophes (' and ’) between digits group, in every locale;
//    so does the locale's grouping separator. Groups are as the locale writes
//    them: a first group of 1 to 3 digits and then threes, or, with Indian
//    grouping, a first group of 1 or 2, then twos and the last three. One
//    kind of grouping separator in a number, and only in its whole part.
//  - The locale's decimal separator is the decimal point, and so is a full
//    stop except where the full stop is the locale's grouping separator and
//    every full stop in the number is followed by exactly three digits and
//    then the end of the whole part (1.000 is 1000 in de-DE, 1.5 is 1.5).
//  - An exponent (1e3, 1,5e3 with a decimal comma) is read without grouping.
//  - A space (U+0020) that does not group well is taken as standing between
//    two numbers: the text is passed on, and the scanner says "Enter one
//    number only."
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
    // may still fail there ("1e", "-", ""), or the text passed on as written
    // but for the unit, its sign moved before it and the white space around
    // it. A plain text whose point is followed by exactly three digits ends
    // in one more zero where the full stop groups (1,000 in de-DE gives
    // 1.0000, not 1.000), so that it reads the same in the same locale.
    std::string normalized;
    // When not readable: what to do, in the page's words, naming the text.
    std::string message;
};

// `text` read by the rules above, for a field that takes `unit`.
written_number read_written_number(std::string_view text, const number_separators& separators, number_unit unit);

}  // namespace loan::page
