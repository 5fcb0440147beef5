// The page module's JSON and CSV writers: the exact text each writes, escapes
// and nesting, quoting by RFC 4180, infinities in words and no field a
// spreadsheet takes for a formula; and the JSON read back by an independent
// parser (nlohmann's) gives every string as it was written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "csv_writer.hpp"
#include "json_writer.hpp"

namespace {

using loan::page::csv_text;
using loan::page::json_text;

// One string and the complete JSON token expected for it, surrounding quotes included.
struct escape_case {
    std::string value;
    std::string written;
};

// The NUL row passes its length, 3 + 1 + 4 = 8, because a string built from the bare literal would
// end at the NUL. A line feed has the short escape, while tab and carriage return are expected in
// the four-digit form.
const escape_case escapes[] = {
    {"plain", R"("plain")"},
    {"", R"("")"},
    {"say \"so\"", R"("say \"so\"")"},
    {"back\\slash", R"("back\\slash")"},
    {"two\nlines", R"("two\nlines")"},
    {std::string("nul\0byte", 8), R"("nul\u0000byte")"},
    {"\x01\x1f", R"("\u0001\u001f")"},
    {"tab\t", R"("tab\u0009")"},
    {"\r", R"("\u000d")"},
    // Space and DEL need no escape; UTF-8 passes as it is.
    {" \x7f", "\" \x7f\""},
    {"\u201c5\u201d \u00d7 10^308", "\"\u201c5\u201d \u00d7 10^308\""},
};

TEST(json_writer, escapes_and_reads_back)
{
    for (const escape_case& c : escapes) {
        json_text json;
        json.string_value(c.value);
        EXPECT_EQ(json.text, c.written);
        // Exact text alone would not show that the escapes mean the right characters; parsing must
        // give back the original bytes, the NUL included.
        EXPECT_EQ(nlohmann::json::parse(json.text).get<std::string>(), c.value) << c.written;
    }
}

TEST(json_writer, places_commas_in_nested_objects_and_arrays)
{
    json_text json;
    json.open('{');
    json.field("a", "x");
    json.field("n", -12L);
    json.key("list");
    json.open('[');
    json.open('{');
    json.key("yes");
    json.boolean_value(true);
    json.close('}');
    // An empty array in second place: a comma before it, none inside, and one again before the 0
    // that follows.
    json.open('[');
    json.close(']');
    json.number_value(0);
    json.string_value("s");
    json.close(']');
    json.key("empty");
    json.open('{');
    json.close('}');
    json.key("no");
    json.boolean_value(false);
    json.close('}');
    EXPECT_EQ(json.text, R"({"a":"x","n":-12,"list":[{"yes":true},[],0,"s"],"empty":{},"no":false})");
    const nlohmann::json read = nlohmann::json::parse(json.text);
    EXPECT_EQ(read["list"][0]["yes"], true);
    EXPECT_EQ(read["n"], -12);
}

struct csv_case {
    std::string field;
    std::string written;
};

const csv_case csv_fields[] = {
    {"4525.63", "4525.63"},
    {"", ""},
    {" leading space", " leading space"},
    {"a,b", "\"a,b\""},
    {"say \"so\"", "\"say \"\"so\"\"\""},
    {"\"", "\"\"\"\""},
    {"two\r\nlines", "\"two\r\nlines\""},
    {"line\nfeed", "\"line\nfeed\""},
    {"return\r", "\"return\r\""},
    {"monthly, interest from graduation", "\"monthly, interest from graduation\""},
    // Infinities and NaN, as the amount text writes them, in words.
    {"+INF", "infinite"},
    {"-INF", "negative infinite"},
    {"+NAN", "not a number"},
    {"-NAN", "not a number"},
    {"INF", "INF"},
    // Numbers begin with a sign as they like; anything else that begins as a
    // formula does follows an apostrophe.
    {"-4525.63", "-4525.63"},
    {"+5", "+5"},
    {"-.5", "-.5"},
    {"+5.", "+5."},
    {"-1e308", "-1e308"},
    {"+2.5E-3", "+2.5E-3"},
    {"=1+1", "'=1+1"},
    {"@SUM(A1)", "'@SUM(A1)"},
    {"+", "'+"},
    {"-.", "'-."},
    {"-1e", "'-1e"},
    {"+5%", "'+5%"},
    {"-1-1", "'-1-1"},
    {"=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
    {"a=b", "a=b"},
};

TEST(csv_writer, quotes_a_field_that_needs_it_and_writes_no_formula)
{
    for (const csv_case& c : csv_fields) {
        csv_text csv;
        csv.put(c.field);
        EXPECT_EQ(csv.text, c.written) << c.field;
    }
}

TEST(csv_writer, separates_fields_and_ends_lines_with_cr_lf)
{
    csv_text csv;
    csv.put("Study years");
    csv.put("a,b");
    csv.put("");
    csv.end_line();
    csv.put("4");
    csv.end_line();
    // Two empty fields still need one comma between them, so the line is "," and not blank.
    csv.put("");
    csv.put("");
    csv.end_line();
    EXPECT_EQ(csv.text, "Study years,\"a,b\",\r\n4\r\n,\r\n");
}

}  // namespace
