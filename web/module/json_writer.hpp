// A small JSON writer for the module's answers to the page: the caller opens
// and closes objects and arrays in order, the writer places the commas and
// escapes strings. It checks no nesting and writes no floating-point numbers:
// amounts reach the page as the program's own amount text, balances as raw
// doubles beside the JSON.
#pragma once

#include <string>
#include <string_view>

namespace loan::page {

struct json_text {
    std::string text;
    bool need_comma = false;

    void key(std::string_view name);
    void open(char bracket);
    void close(char bracket);
    void string_value(std::string_view value);
    void number_value(long value);
    void boolean_value(bool value);

    void field(std::string_view name, std::string_view value)
    {
        key(name);
        string_value(value);
    }
    void field(std::string_view name, long value)
    {
        key(name);
        number_value(value);
    }

private:
    void separate();
};

}  // namespace loan::page
